// The areas of the 1970 zones as closed polygons in ETRS89 UTM zone 35
// coordinates (easting, northing in metres, without zone prefix). The table
// behind this interface is data: replace engine/Zone1970Areas.cpp to change
// the boundaries.
#pragma once

#include <cstddef>

struct Zone1970Vertex {
  double easting;
  double northing;
};

struct Zone1970Area {
  int zone;                        // 3, 5, 7 or 9
  const Zone1970Vertex* vertices;  // the last vertex joins the first
  std::size_t count;
};

// The area of a zone; null for a zone without one.
const Zone1970Area* FindZone1970Area(int zone);
