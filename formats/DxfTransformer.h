// Transforms an ASCII DXF drawing group by group: the model-space positions
// go through the run's point callback and are written back with the same
// codes; direction vectors and angles are turned by the one rotation the
// transformation gives the drawing (vectors that are lengths are scaled too);
// arcs and light-weight polylines of the drawing are rebuilt whole; paper
// space, block definitions and everything else are copied as they were read.
//
// The rotation (and scale) is worked out once per run at the drawing's first
// entity position that transforms, in the world whatever the entity's own
// coordinate system, found by reading ahead in the ENTITIES section before
// anything is transformed (the log says so): the header's extents, often
// stale, and the views are not used for it, and that position is the first
// point the callback transforms (a run with an automatic zone holds its
// zone). A rotation set by the driver wins.
//
//     DxfTransformer t;                       // one per file
//     t.settings.decimals = 3; t.settings.logging = 1; ...
//     t.SetPointCallback(TransformPointCallback, &params);
//     t.SetStatusCallbacks(begin, step, getText, setText, end);
//     if (!t.TransformDxfFile(input, output, 0)) ...   // output not made
//     t.Result().pointsMoved ...
//
// The output goes to a temporary file beside it and replaces the output only
// when the whole input was copied. Trace lines go to the log file (the
// program log) when logging is on.
//
// By concern: DxfTransformer.cpp the run (reading, points, writing),
// DxfRules.cpp which groups hold what, DxfProbe.cpp the turn, DxfArcs.cpp
// arcs and light-weight polylines, DxfOcs.cpp entities in their own
// coordinate system. The point callback is called from DxfTransformer.cpp
// only; the others work out values around those calls (an arc's or
// polyline's points are planned before and its groups written after).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
#include "formats/DxfGroupReader.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"
#include "platform/TextWriter.h"
#include "platform/Texts.h"

// What a group holds, as the section rules see it.
enum DxfGroupClass : int {
  DGC_OTHER = 0,  // copied unchanged
  DGC_X = 1,
  DGC_Y = 2,
  DGC_Z = 3,
  DGC_ANGLE = -199,  // degrees, turned by the rotation
  DGC_ANGLE_RADIANS = -198,
  DGC_HATCH_ARC_ANGLE = -197,  // degrees; turned against the rotation on a clockwise edge
  DGC_LENGTH = -196,           // a length on the ground: scaled at the entity's position
};

// What the X, Y and Z groups of one item are.
enum DxfVectorRole : int {
  DVR_POSITION = 0,   // a point: through the point callback
  DVR_DIRECTION = 1,  // turned by the rotation, its length kept
  DVR_LENGTH = 2,     // turned by the rotation and scaled by the run's scale
};

enum DxfSection : int {
  DS_NONE = 0,  // before the first section, and sections of unknown names
  DS_HEADER,
  DS_CLASSES,
  DS_TABLES,
  DS_BLOCKS,
  DS_ENTITIES,
  DS_OBJECTS,
  DS_THUMBNAILIMAGE,
};

// The result of rebuilding an arc's geometry.
struct DxfArcGeometry {
  double x = 0, y = 0, h = 0;  // centre: x is the DXF X (east), y the DXF Y (north)
  double radius = 0;
  double start = 0, end = 0;  // degrees, counter-clockwise from the X axis
  bool centreOnly = false;    // radius and angles were kept (a degenerate arc)
  // A transformed point between its three strays from the rebuilt circle by
  // more than kArcCircleTolerance (degrees taken as 111320 m).
  bool notCircle = false;
};

// How far (metres on the ground) a transformed arc may stray from the circle
// it is rebuilt as, at the quarters of its sweep; at least half a unit of the
// last decimal written in metres.
inline constexpr double kArcCircleTolerance = 0.001;

// A point that is a setting of the drawing, not one of its points: a
// header variable, a table entry (a view's centre or target, a UCS origin)
// or a VIEWPORT's view, left as read.
struct DxfSettingLeft {
  PointPlace place;
  PointWhy why = PointWhy::Outside;
};

// What the driver sets before a run.
struct DxfSettings {
  int decimals = 3;
  int angleFormat = 0;          // AngleFormat of geographic output
  int targetCoordType = CT_XY;  // the run's target type: CT_BL writes angle texts
  int sourceCoordType = CT_XY;  // the run's source type: the step of the rotation's probe
  int logging = 0;
  std::filesystem::path logFile;  // the program log
  int english = 1;
  double rotation = 0;  // degrees added to every angle; 0: worked out from the drawing
  // The run converts heights: a height of 0 (no height) or one that is not
  // a number is counted as not converted.
  bool heightsAsked = false;
};

// What a run did.
struct DxfResult {
  // The degrees added to every angle: the setting's, else worked out.
  double rotation = 0;
  // The run's scale of lengths (output over input), 1 until worked out.
  double scale = 1.0;

  // Header extents, east and north: $EXTMIN, $EXTMAX before, then after.
  double extents[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  int extMinTransformed = 0;
  int extMaxTransformed = 0;

  // Points of the run: moved; failed (the callback refused them, or they
  // were left alone, logged); among the failed, those left alone (zero,
  // negative or not a number). Positions outside the drawing's entities
  // (header, tables, objects) that are not positive, and the unused
  // points that writers fill with zeros, are copied without a count.
  long long pointsMoved = 0;
  long long pointsFailed = 0;
  long long pointsLeft = 0;
  // Transformed points with a height group whose height was not converted
  // (with heights asked for, those of 0 or not a number too); each point
  // once (working out the turn counts nothing).
  long long heightsNotConverted = 0;
  // The same counts for the row log, with the first failed points named
  // (entity, handle, why).
  RunSummary summary;
  // Entities that could not be moved (each named in the log): those in
  // their own coordinate system (their points count as failed) and ACIS
  // bodies (each counts as one failed point, left alone).
  long long entitiesNotMoved = 0;
  // Settings (header variables, table entries, a VIEWPORT's view) that
  // could not be transformed: left as read and not counted among the
  // points; the first of them named.
  long long settingsLeft = 0;
  static constexpr int kSettingsListed = 10;
  DxfSettingLeft settingsListed[kSettingsListed];
  // When the turn was worked out at the first point: the log's line on it
  // (without its row), for the file's own log.
  std::string turnNote;

  // Angle groups added to entities that had the default angle (each two
  // lines more in the output).
  long long anglesAdded = 0;

  // The input ended inside a point, an entity or a section.
  bool truncated = false;
};

class DxfTransformer {
 public:
  DxfTransformer() = default;
  ~DxfTransformer();
  DxfTransformer(const DxfTransformer&) = delete;
  DxfTransformer& operator=(const DxfTransformer&) = delete;

  void SetPointCallback(TransformPointFunc func, void* data) {
    pointCallback_ = func;
    callbackData_ = data;
  }
  void SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                          StatusSetTextFunc setText, StatusEndFunc end);
  void SetStatusCallbacks(const StatusCallbacks& callbacks) { status_ = callbacks; }

  // Copies the input to the output. 1 when the whole input was copied; 0
  // when the input cannot be read, is a binary DXF, or the output cannot be
  // written (the output is then left as it was). The third argument is not
  // used.
  int TransformDxfFile(const std::filesystem::path& input, const std::filesystem::path& output);
  int TransformDxfFile(CPlainString input, CPlainString output, int unused = 0);
  // The last run's input ended inside a point or an entity.
  bool Truncated() const { return result_.truncated; }

  // An arc through the point callback: centre (x east, y north), radius and
  // angles in degrees (counter-clockwise from start to end, across 0 when
  // the end is smaller). Its start, the middle of its sweep, its end and its
  // centre are transformed and the circle through the three is the new arc;
  // the points at a quarter and three quarters of the sweep, transformed
  // too, say whether it is still a circle (notCircle). An arc whose angles
  // coincide, or whose points do not span a circle, keeps its radius and
  // angles and only its centre moves. 0 or the callback's first failure (the
  // centre's first, then the end, middle and start points'; the quarter
  // points' failures only leave them unchecked).
  int TransformArcGeometry(double x, double y, double h, double radius, double start, double end, DxfArcGeometry* out);

  // Appends the text and a line end to the log file (kept open for the run).
  void AppendLog(const std::filesystem::path& path, std::string_view text);
  // Removes the log file when it is empty.
  void DeleteEmptyLog(const std::filesystem::path& path);

  // Set by the driver before the run.
  DxfSettings settings;
  // What the last run did.
  const DxfResult& Result() const { return result_; }

 private:
  struct OcsFacts;
  enum HeaderVar : int { HV_OTHER = 0, HV_EXTMIN, HV_EXTMAX };
  enum EndKind : int { END_OTHER_GROUP, END_NEW_POINT, END_OF_INPUT };

  struct CoordGroup {
    bool present = false;
    int code = 0;
    std::string value;   // trimmed
    std::string text;    // what is written: the value line as read, or the new text
    std::string asRead;  // the value line as read
  };
  struct PendingPoint {
    bool active = false;
    int base = 0;  // the X code: 10, 20 and 30 make one point, 11, 21, 31 the next
    int role = DVR_POSITION;
    HeaderVar var = HV_OTHER;
    bool world = false;  // extended data: world coordinates whatever the entity's own system
    CoordGroup xyz[3];
  };
  struct KeptGroup {
    int code = 0;
    std::string codeLine;
    std::string valueLine;
    std::string value;  // trimmed
  };

  const DxfGroup* ReadGroup();
  void HandleGroup(const DxfGroup& g);
  // The value a group of that class is written with: turned, scaled, or as read.
  std::string_view NewValue(const DxfGroup& g, int cls);
  // After the group that names an entity or entry: one that is read whole
  // (arcs, light-weight polylines) or read ahead (entities in their own
  // coordinate system, views) is taken on from here.
  void ReadOnAfterItsName();
  void TrackSection(const DxfGroup& g);
  int ClassifyGroup(const DxfGroup& g);
  int ClassifyHeaderGroup(const DxfGroup& g);
  int ClassifyClassesGroup(const DxfGroup& g);
  int ClassifyTablesGroup(const DxfGroup& g);
  int ClassifyBlocksGroup(const DxfGroup& g);
  int ClassifyEntitiesGroup(const DxfGroup& g);
  // An entity of that name starts: its kind and the state of its reading.
  void BeginEntity(std::string_view name);
  int ClassifyObjectsGroup(const DxfGroup& g);
  int ClassifyOtherGroup(const DxfGroup& g);
  int ClassifyHatchGroup(const DxfGroup& g);
  int ClassifyMLeaderGroup(const DxfGroup& g);
  // Extended data (codes 1000-1071) of an entity that moves: 1011 a world
  // position, 1012 a world displacement (turned and scaled), 1013 a world
  // direction (turned), 1041 a distance (scaled).
  int ClassifyXDataGroup(const DxfGroup& g);

  void AddCoordinate(const DxfGroup& g, int cls);
  void EndPendingPoint(EndKind kind);
  // The pending position counted, logged or left alone.
  void EndPendingPosition(EndKind kind, int row);
  // A header extent (EXTMIN, EXTMAX) noted as read and as moved; true when
  // it is unset and so copied as it stands, without a word.
  bool RecordPendingExtent();
  // Only the drawing's own positions count: a header variable, a table
  // entry or an object that is not positive is copied as it stands
  // (logged); an unused point at the origin without a word. True when the
  // pending position with this result is not counted.
  bool LeftUncounted(int result, int row);
  // 0 transformed; kNotPositive for a point left alone; else the callback's code.
  int TransformPendingPoint();
  // The pending point's height as read: its group's value; without a group
  // none (kNoHeight), in an entity's own system the plane's elevation; a
  // value that is no number passes as none and is noted as the height read.
  double PendingHeight(const CoordGroup& gz);
  void TurnPendingVector();
  bool InDegrees() const { return settings.sourceCoordType == CT_BL || settings.targetCoordType == CT_BL; }
  // Works out the rotation and scale at a point that transformed: (x, y) in,
  // (nx, ny) out.
  void ProbeAt(double x, double y, double nx, double ny, int row);
  // When the read-ahead found no point: the turn at the entity's position
  // just transformed, in the world whatever the entity's own system.
  void ProbeAtLastWorld(int row);
  // The images of steps north (vx[0], vy[0]) and east (vx[1], vy[1]) of a
  // point that transformed, (x, y) in, (nx, ny) out: the difference of the
  // images of both sides, or of one side and the point near an edge of the
  // area. False when neither side of a step transforms.
  bool StepImages(double x, double y, double nx, double ny, double vx[2], double vy[2]);
  double Step() const { return settings.sourceCoordType == CT_BL ? 1e-4 : 10.0; }
  // The scale of lengths (output over input) at the current entity's last
  // transformed world position: the ratio of the two projections' scale
  // factors there. The run's scale when the entity has none.
  double LocalScale();
  // A length group's value scaled by LocalScale; as read when it is no
  // number or the scale is 1.
  std::string_view ScaledLength(std::string_view value, std::string_view asRead);
  // The turn and scale of the images of steps north (vx[0], vy[0]) and east
  // (vx[1], vy[1]) of a point, the note on it logged at the row.
  void TurnFromImages(const double vx[2], const double vy[2], double step, int row);
  // Before anything is transformed, reads ahead in the ENTITIES section for
  // the first position that transforms and works the turn out there, so
  // that directions before it turn too; a run with an automatic zone holds
  // that position's zone, not that of a stale header extent or a view.
  void ProbeAhead();
  // The read-ahead: the model-space positions of one entity at a time, in
  // the world.
  struct ProbeScan {
    static constexpr int kMaxPairs = 8;
    DxfGroupReader reader;
    bool entities = false, sectionNext = false, paper = false, haveX = false;
    bool done = false;
    int kind = -1;  // the entity's
    bool hatchPaths = false;
    bool worldPolyline = false;  // a 3D polyline, a mesh or a polyface: world coordinates
    int xCode = 0, zFor = -1;    // zFor: the pair whose Z group may come next
    double x = 0;
    double ext[3] = {0, 0, 1};
    double elevation38 = 0, elevation30 = 0;  // its first groups 38 and 30
    bool have38 = false, have30 = false;
    // The vertices of a 2D polyline in its own system: that system and its elevation.
    bool vertexOcs = false;
    double vertexExt[3] = {0, 0, 1};
    double vertexElevation = 0;
    double px[kMaxPairs] = {}, py[kMaxPairs] = {}, pz[kMaxPairs] = {};
    bool hasZ[kMaxPairs] = {};
    int prow[kMaxPairs] = {};
    int pairs = 0;
  };
  // The next entity's positions in the world (or the last ones at the end
  // of the input); false when the ENTITIES section or the input is over.
  bool NextProbePairs(ProbeScan* s);
  // The entity's pairs into the world (its own system's, a viewport's view
  // and elevation points left out), then the next entity of that name begins.
  static void NextProbeEntity(ProbeScan* s, std::string_view name);
  // How a failed point is logged: "Error in row", "Transformed coordinates
  // are not correct", or the arc's text.
  enum PointFailure : int { PF_POINT, PF_ERROR_IN_ROW, PF_ARC };
  // The one count of the drawing's points (moved, failed, left alone, and
  // heights not converted); a failure is logged at its row and listed at
  // the entity. heightIn: kNoHeight without a height group, NaN when it is
  // not a number; heightOut: kNoHeight when it was not converted.
  void CountPoint(int result, int row, PointFailure failure, double heightIn, double heightOut);
  // The drawing's own entities: the ENTITIES section, and the blocks that
  // draw its model-space dimensions.
  bool InModel() const { return section_ == DS_ENTITIES || dimBlock_; }
  // Header variables, table entries and a viewport's view: settings of the
  // drawing, not its points. One that cannot be transformed is left as
  // read, logged and named, and not counted.
  bool InSettings() const;
  void SettingLeft(int result, int row);
  // An entity whose geometry is an ACIS body ends: one point left alone,
  // named in the log (model space only).
  void EndAcisEntity();
  // A VPORT or VIEW table entry or a VIEWPORT entity read ahead: whether
  // its view centre (in display coordinates) is a world position, then its
  // groups replayed.
  void ReplayViewEntry();
  // Keeps a group read ahead, with its row, in ahead_.
  void KeepAhead(const DxfGroup& g);
  // The pending point is an unused one that writers fill with zeros (a 2D
  // polyline's dummy point, a hatch's elevation point, a text's default
  // alignment point, a dimension's unused definition points, a viewport's
  // view, a polyface's face record, extended data's world position): at
  // (0, 0) it is copied without a count.
  bool UnusedPending() const;
  // A block named so draws a model-space dimension of the drawing (found by
  // reading the ENTITIES section ahead, once).
  bool DrawsModelDimension(std::string_view blockName);
  // An angle or vector group of the current entity: written, and when it
  // changed, its place kept so that the entity can take it back.
  void WriteTurned(int code, std::string_view value, std::string_view asRead);
  // The handle (group 5) of the object being read names its failed points.
  void PlaceHandle(std::string_view handle);
  // The groups of an arc or light-weight polyline read and what they say of
  // its coordinate system; false when it was copied as it stands (paper
  // space). Its own groups start at `from`.
  bool ReadKeptEntity(OcsFacts* facts, std::size_t* from);
  std::string_view TurnedAngle(std::string_view value, double turn, std::string_view asRead);
  void FlushHeldAngles(bool clockwise);
  void FlushEntity();
  void Emit(std::string_view bytes);

  void WriteGroup(int code, std::string_view value);
  void WriteKept(const KeptGroup& k, std::string_view value);
  void WriteKept(const KeptGroup& k) { WriteKept(k, k.valueLine); }
  // Reads the groups of an arc or light-weight polyline up to the group that
  // ends it (left for the main loop); false when the input ended first.
  bool ReadEntityGroups(int* markerAt);
  // An arc or light-weight polyline: read, its points planned (DxfArcs.cpp),
  // transformed, then rebuilt and written (DxfArcs.cpp).
  void TransformKeptEntity();

  // A point of an arc or light-weight polyline, in the order of the calls.
  enum PlannedStep : unsigned char {
    PS_LEFT,       // left alone: counted as such
    PS_PART,       // through EntityPoint, counted with the point after it (an arc's circle points)
    PS_POINT,      // through EntityPoint, probed and counted (with the parts before it)
    PS_ELEVATION,  // through CallPoint; only its height not converted is counted
    PS_CHECK,      // through EntityPoint, neither counted nor failing anything (an arc's quarter points)
  };
  struct PlannedPoint {
    double x = 0, y = 0, h = 0;     // out when result is 0
    double ix = 0, iy = 0, ih = 0;  // as planned
    int result = 0;                 // a point's takes its parts' first failure (the last part's first)
    std::size_t at = 0;             // its X group in kept_ (a polyline's vertex)
    PlannedStep step = PS_LEFT;
    bool heightGroup = false;      // a height not converted is counted
    bool heightNotNumber = false;  // its height group is not a number
  };
  PlannedPoint& PlanPoint(PlannedStep step, double x, double y, double h);
  // An arc's points: the centre alone (degenerate), else the points at the
  // quarter and three quarters of its sweep (checks), the start, middle and
  // end points, then the centre.
  void PlanArcPoints(double x, double y, double h, double radius, double start, double end);
  // The circle through the three transformed points into out, checked at
  // the quarter points; the arc's result (its centre's planned point).
  int FinishArcGeometry(double x, double y, double h, double radius, double start, double end,
                        DxfArcGeometry* out) const;
  // The planned points through the callback, in order; probed and counted
  // at the row when count is set.
  void TransformPlannedPoints(int row, bool count);
  // What an arc's groups hold: planned from the kept groups, used when written.
  struct ArcPlan {
    enum { I10, I20, I30, I40, I50, I51, ICOUNT };
    long idx[ICOUNT] = {-1, -1, -1, -1, -1, -1};
    double x = 0, y = 0, z = 0, radius = 0, start = 0, end = 0;
    bool planned = false;  // its centre is a planned point
  };
  void PlanArc(std::size_t from);
  // Writes the arc; one that is no circle is counted and listed at its handle.
  void FinishArc(std::string_view handle);
  // A polyline's elevation (first group 38) and vertices.
  struct LwPlan {
    long elevationAt = -1;
    bool elevationPlanned = false;  // its height is the first planned point
  };
  void PlanLwPolyline(std::size_t from);
  void FinishLwPolyline();

  int CallPoint(double* x, double* y, double* h);
  // A point of the current entity: through its own coordinate system when
  // it has one, else CallPoint.
  int EntityPoint(double* x, double* y, double* h);
  // The current entity's OCS point in the world (w): 0, or why it cannot
  // be moved.
  int OcsToWorld(double x, double y, double z, double w[3]) const;
  // The transformed world point back into the entity's plane, (x, y, h) the
  // OCS point that went out: 0, or 1 when it does not come back.
  int OcsFromWorld(const double w[3], double* x, double* y, double* h) const;
  // The row of the group being handled (a replayed group keeps its own).
  int Row() const { return replaying_ ? replayRow_ : reader_.LineCount(); }

  // Entities whose extrusion is not (0, 0, 1): their object coordinate system.
  struct Ocs {
    bool active = false;
    bool blocked = false;  // cannot be moved: every point fails with blockCode
    int blockCode = 1;
    double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, n[3] = {0, 0, 1};
    double elevation = 0;        // the entity's OCS elevation as read (points without Z)
    double shift = 0;            // added to every OCS elevation
    double m[4] = {1, 0, 0, 1};  // the plane's linear map (row-major), for angles and vectors
  };
  // What an entity's groups say of its own coordinate system.
  struct OcsFacts {
    double ext[3] = {0, 0, 1};
    bool haveRef = false;
    double ref[3] = {0, 0, 0};  // its first point (OCS)
    double elevation = 0;
    bool haveElevation = false;
    bool world = false;  // a 3D polyline, mesh or polyface: world coordinates
    std::string handle;
  };
  // Sets up ocs_ for an entity of that kind (inactive when its extrusion is
  // the default one). True when the plane's shift is to be worked out at
  // its first point (the entity has one and its plane shows an area).
  bool SetUpOcs(const OcsFacts& facts, std::string_view kind, int row);
  // The plane's linear map (ocs_.m) for the run's turn and scale.
  void SetOcsPlaneMap();
  // SetUpOcs, then the shift at the entity's first point transformed.
  void BeginOcs(const OcsFacts& facts, std::string_view kind, int row);
  // The shift of the plane from its first point: w transformed, elevation
  // its OCS elevation. 0, or PR_STEP_FAILED when it is not a number.
  int SetOcsShift(const double w[3], double elevation);
  // The entity cannot be moved: every point fails with the code; logged
  // (and counted) unless the code is kNotPositive.
  void OcsNotMoved(int code, const OcsFacts& facts, std::string_view kind, int row);
  template <class G>
  void CollectOcsFacts(const std::vector<G>& groups, std::size_t count, OcsFacts* facts);
  std::string_view OcsTurnedAngle(std::string_view value, bool clockwise, std::string_view asRead);
  // An angle in degrees of the current entity's plane, turned.
  double TurnAngle(double degrees, bool clockwise) const;
  // Reads an entity ahead (into ahead_) to learn its own coordinate system.
  void ReadAheadForExtrusion(OcsFacts* facts);
  // ReadAheadForExtrusion, then the entity's groups to HandleGroup as if
  // they had just been read.
  void ReplayInItsOcs();
  // The plane or angle text of a coordinate into buf; its length, 0 on failure.
  std::size_t CoordinateText(char* buf, std::size_t size, double value) const;
  // The row's log line: the text of `prefix`, the row number, then `suffix`.
  void LogRow(kx::TextId prefix, const char* suffix, int row);

  TransformPointFunc pointCallback_ = nullptr;
  void* callbackData_ = nullptr;
  StatusCallbacks status_;

  DxfGroupReader reader_;
  std::filesystem::path inputPath_;
  kx::AtomicFileWriter out_;
  kx::TextModeWriter log_;
  std::filesystem::path logPath_;  // the file log_ has open
  bool writeFailed_ = false;

  // Progress for the status callbacks.
  long long progressScale_ = 1;
  long long lastProgress_ = -1;
  int progressHigh_ = 0;
  bool inSection_ = false;  // a section was named and its ENDSEC not read yet

  // Section state.
  DxfSection section_ = DS_NONE;
  bool sectionStart_ = false;
  int objectKind_ = -1;  // entity or object, index into its table; -1 none
  int tableKind_ = -1;   // "UCS", "VIEW", "VPORT"; -1 other
  bool tableNameNext_ = false;
  HeaderVar headerVar_ = HV_OTHER;
  bool headerVarListed_ = false;
  int headerVarRole_ = DVR_POSITION;
  int previousCode_ = kDxfBadCode;
  bool rotationFixed_ = false;
  bool rotationPreset_ = false;
  bool probeDone_ = false;

  // The entity being read (ENTITIES and OBJECTS).
  int role_ = DVR_POSITION;  // the role of the group just classified
  bool paper_ = false;       // group 67 = 1
  bool embedded_ = false;    // after 101 "Embedded Object"
  bool angleSeen_ = false;   // its angle (or MTEXT direction) group was read
  bool hatchPolyline_ = false;
  int hatchEdge_ = 0;     // edge type of a hatch edge path
  int mleaderLevel_ = 0;  // 0 entity, 1 context, 2 leader, 3 leader line
  int geoVersion_ = 2;
  // An entity of the drawing is held until its end: its turned angles and
  // vectors are taken back when one of its positions was left unchanged,
  // and a default angle may have to be added after its first position.
  bool buffering_ = false;
  bool angleAddable_ = false;  // the kind takes a default angle
  bool entityLeft_ = false;    // a position of the entity was left unchanged
  struct TurnedSpan {
    std::size_t at = 0, length = 0;  // the new value in entityBuf_
    std::string asRead;
  };
  std::vector<TurnedSpan> turned_;  // grows once, reused by every entity
  std::size_t turnedCount_ = 0;
  // Blocks that draw model-space dimensions; read ahead once.
  std::vector<std::string> dimBlocks_;
  bool dimBlocksRead_ = false;
  bool blockBegins_ = false;  // the groups of a BLOCK entity itself
  bool dimBlock_ = false;     // in a block that draws a model-space dimension
  bool handleSeen_ = false;   // the object being read has named its handle
  bool entityMoves_ = false;  // the entity's positions move: so does its extended data
  bool xdata_ = false;        // the entity's extended data has started (1001)
  bool polyface_ = false;     // the vertices of a polyface mesh: face records hold no position
  bool acis_ = false;         // the entity's geometry is an ACIS body
  int acisRow_ = 0;           // its row
  int viewCentre_ = 0;        // the code of a view entry's centre when it is a world position; 0 none
  bool viewPaper_ = false;    // a paper-space view: copied
  // The current entity's last transformed world position, in and out, and
  // the scale of lengths worked out there (kept for the next length at the same place).
  bool haveLastWorld_ = false;
  double lastWorld_[2] = {0, 0}, lastImage_[2] = {0, 0};
  bool haveLocalScale_ = false;
  double localScaleAt_[2] = {0, 0}, localScale_ = 1.0;
  // The pending point's height as read and as transformed, for the count.
  double pendingHeightIn_ = 0, pendingHeightOut_ = 0;
  std::string entityBuf_;
  std::size_t insertAt_ = std::string::npos;
  // Arc edges of a hatch: angles held until the edge's direction flag.
  struct HeldAngle {
    int code = 0;
    bool number = false;
    double value = 0;
    std::string valueLine;
  };
  HeldAngle held_[2];
  int heldCount_ = 0;

  DxfResult result_;
  PendingPoint pending_;
  Ocs ocs_;
  bool ocsKind_ = false;            // the entity may have its own coordinate system
  bool hatchPaths_ = false;         // a hatch's boundary paths have started
  bool lastHeightMissing_ = false;  // the last CallPoint returned no height for a real one
  bool replaying_ = false;
  int replayRow_ = 0;
  std::vector<DxfGroup> ahead_;  // an entity read ahead, with the rows of its groups
  std::vector<int> aheadRows_;
  std::size_t aheadCount_ = 0;
  std::vector<KeptGroup> kept_;
  std::size_t keptCount_ = 0;
  std::vector<PlannedPoint> planned_;  // grows once, reused by every entity
  std::size_t plannedCount_ = 0;
  ArcPlan arcPlan_;
  LwPlan lwPlan_;
  std::string angleText_;
};
