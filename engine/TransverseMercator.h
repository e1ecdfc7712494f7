// Transverse Mercator projection by the classical series (U.S. Army
// TM 5-241-8): Gauss-Krüger zones and the base of UTM. Angles in radians.
#pragma once

class TransverseMercatorProjection {
 public:
  // Error bits; 0 is success.
  enum Error : int {
    kLatitudeError = 0x1,   // forward: latitude outside -90..90
    kLongitudeError = 0x2,  // forward: more than 90 degrees from the meridian
    kEastingError = 0x4,    // inverse: beyond the largest easting offset
    kNorthingError = 0x8,   // inverse: beyond the largest northing offset
    kOriginLatitudeError = 0x10,
    kCentralMeridianError = 0x20,  // outside -180..360 degrees
    kSemiMajorAxisError = 0x40,
    kFlatteningError = 0x80,    // 1/f outside 250..350
    kScaleFactorError = 0x100,  // outside 0.3..3.0
    kLongitudeWarning = 0x200,  // more than 9 degrees from the meridian; computed
  };

  // GRS80-like defaults: a 6378137, f 1/298.257223563, origin and meridian 0,
  // no false easting or northing, scale 1.
  TransverseMercatorProjection();

  // Validates and precomputes; on an error the object keeps its parameters.
  int SetParameters(double a, double f, double originLatitude, double centralMeridian, double falseEasting,
                    double falseNorthing, double scale);
  int Forward(double latitude, double longitude, double* easting, double* northing) const;
  int Inverse(double easting, double northing, double* latitude, double* longitude) const;

  // The projection of an ellipsoid and scale (origin latitude 0), built once
  // and shared by every zone: the central meridian and the false easting and
  // northing are arguments of ForwardIn and InverseIn. Null when the
  // ellipsoid or scale is invalid. Gives what SetParameters with the zone's
  // values and Forward or Inverse give, bit for bit.
  static const TransverseMercatorProjection* Shared(double a, double f, double scale);
  int ForwardIn(double centralMeridian, double falseEasting, double falseNorthing, double latitude, double longitude,
                double* easting, double* northing) const;
  int InverseIn(double centralMeridian, double falseEasting, double falseNorthing, double easting, double northing,
                double* latitude, double* longitude) const;

  // Meridian arc from the equator to the latitude (metres, unscaled).
  double ArcLength(double latitude) const;
  // ArcLength's value to the last bit, mostly faster; cos2 gets cos(2
  // latitude), or NaN when it was not computed.
  double ArcLengthFast(double latitude, double* cos2) const;
  // The latitude of a meridian arc: Newton steps from arc / (a (1 - e2)),
  // 25 at most, ending at the first that leaves the latitude as it is.
  double FootpointLatitude(double arc) const;

 private:
  struct DefaultsTag {};
  explicit TransverseMercatorProjection(DefaultsTag);
  struct SharedSet;

  // A zone of the projection: its meridian (normalised) and false values,
  // and the largest offsets the inverse accepts.
  struct Zone {
    double centralMeridian, falseEasting, falseNorthing, maxEastingOffset, maxNorthingOffset;
  };
  Zone OwnZone() const {
    return {centralMeridian_, falseEasting_, falseNorthing_, maxEastingOffset_, maxNorthingOffset_};
  }
  // The zone of a meridian with this object's ellipsoid and scale; false when
  // the meridian is outside -180..360 degrees.
  bool ZoneOf(double centralMeridian, double falseEasting, double falseNorthing, Zone* zone) const;
  void Offsets(double centralMeridian, double* eastingOffset, double* northingOffset) const;
  int ForwardZone(const Zone& z, double latitude, double longitude, double* easting, double* northing) const;
  int InverseZone(const Zone& z, double easting, double northing, double* latitude, double* longitude) const;

  double ArcLengthFrom(double latitude, double sin2, double cos2, double widen) const;
  double FootpointStep(double phi, double miss, double meridianScale, double inverseScale, double cos2) const;
  void Precompute();

  double a_, f_, e2_, ep2_;
  double originLatitude_, centralMeridian_, falseEasting_, falseNorthing_, scale_;
  double arc0_, arc2_, arc4_, arc6_, arc8_;  // meridian-arc coefficients (metres)
  double arcOrigin_;                         // meridian arc up to the origin latitude
  double maxEastingOffset_, maxNorthingOffset_;
  // Shared objects: the inverse's offsets of the meridians of whole degrees
  // -180..360, index degree + 180 (null for other objects).
  const double (*wholeDegreeOffsets_)[2] = nullptr;
};
