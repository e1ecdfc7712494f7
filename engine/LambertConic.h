// Lambert conformal conic projection with two standard parallels (the
// cadastral projection of BGS2005). Angles in radians.
#pragma once

class LambertConformalConic2SP {
 public:
  enum Error : int {
    kLatitudeError = 0x1,   // forward: outside -90..90, or the far pole
    kLongitudeError = 0x2,  // forward: outside -180..360 degrees
    kEastingError = 0x4,    // inverse: beyond false easting +- 40,000,000
    kNorthingError = 0x8,   // inverse: beyond false northing +- 40,000,000
    kFirstParallelError = 0x10,
    kSecondParallelError = 0x20,
    kOriginLatitudeError = 0x40,
    kCentralMeridianError = 0x80,
    kSemiMajorAxisError = 0x100,
    kFlatteningError = 0x200,     // 1/f outside 250..350
    kHemisphereError = 0x400,     // parallels symmetric about the equator
    kParallelsZeroError = 0x800,  // both parallels 0
  };

  // An origin latitude at or below this asks SetParameters to compute it
  // (LambertOriginLatitude of the two parallels).
  static constexpr double kComputeOrigin = -999.0;

  LambertConformalConic2SP();

  // On an error the object keeps its parameters.
  int SetParameters(double a, double f, double originLatitude, double centralMeridian, double standardParallel1,
                    double standardParallel2, double falseEasting, double falseNorthing);
  int Forward(double latitude, double longitude, double* easting, double* northing) const;
  int Inverse(double easting, double northing, double* latitude, double* longitude) const;

  double OriginLatitude() const { return originLatitude_; }

 private:
  double a_, f_, e_, e2_, halfE_;
  double originLatitude_, centralMeridian_, standardParallel1_, standardParallel2_;
  double falseEasting_, falseNorthing_, scale_;
  double n_, aF_, rho0_;
};

// The latitude asin(n) of the cone constant n of two standard parallels on an
// ellipsoid of flattening f; equal parallels give the parallel itself.
double LambertOriginLatitude(double standardParallel1, double standardParallel2, double f);
