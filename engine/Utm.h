// Universal Transverse Mercator: 6-degree zones, scale 0.9996, false easting
// 500,000 m, false northing 10,000,000 m in the south. Angles in radians.
#pragma once

class UtmProjection {
 public:
  enum Error : int {
    kLatitudeError = 0x1,       // forward: outside -80.5..84.5 degrees
    kLongitudeError = 0x2,      // forward: outside -180..360 degrees
    kEastingError = 0x4,        // forward: outside 100,000..900,000
    kNorthingError = 0x8,       // outside 0..10,000,000; inverse also a failed projection
    kZoneError = 0x10,          // inverse: zone outside 1..60
    kHemisphereError = 0x20,    // inverse: neither 'N' nor 'S'
    kLongitudeWarning = 0x200,  // inverse: the transverse Mercator warning
  };

  // GRS80-like defaults, no override zone.
  UtmProjection();

  // Invalid a or f, or a zone outside 0..60, leave the object unchanged.
  // overrideZone 0 lets the forward projection choose the zone.
  void SetParameters(double a, double f, int overrideZone);
  int Forward(double latitude, double longitude, int* zone, char* hemisphere, double* easting, double* northing) const;
  int Inverse(int zone, char hemisphere, double easting, double northing, double* latitude, double* longitude) const;

 private:
  double a_, f_;
  int overrideZone_;
};
