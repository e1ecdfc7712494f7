// Geodetic latitude, longitude and ellipsoidal height to and from earth-centred
// cartesian coordinates (Bowring's non-iterative inverse). Angles in radians.
#pragma once

class GeocentricConversion {
 public:
  enum Error : int {
    kLatitudeError = 0x1,       // outside -90..90 degrees
    kLongitudeError = 0x2,      // outside -180..360 degrees
    kSemiMajorAxisError = 0x4,  // set-parameters: a not positive
    kFlatteningError = 0x8,     // set-parameters: 1/f outside 250..350
  };

  // GRS80-like defaults (a 6378137, f 1/298.257223563).
  GeocentricConversion();

  // On an error the object keeps its parameters.
  int SetParameters(double a, double f);
  int ToGeocentric(double latitude, double longitude, double height, double* X, double* Y, double* Z) const;
  // Longitude in 0..2 pi; the centre gives latitude 90 degrees and height -b.
  // height may be null when only the position is wanted.
  void ToGeodetic(double X, double Y, double Z, double* latitude, double* longitude, double* height) const;

 private:
  double a_, f_, e2_, ep2_;
};
