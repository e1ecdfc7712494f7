#include "formats/MifTransformer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/MifLibrary.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kBlockStart = "***----------------***\n";
const char* const kBlockEnd = "----------------------\n";

bool IsValidPoint(double x, double y) { return x != -1 && y != -1; }

void LogRow(MifErrorLog* log, long long row, const char* what) {
  if (!log || !log->IsOpen()) return;
  CPlainString text(what);
  text.TrimLeft("\r\n");  // the name's clauses start on a line of their own
  CPlainString s;
  log->Write(kBlockStart);
  s.Format("Error in row %lld\n%s\n", row, text.c_str());
  log->Write(s);
  log->Write(kBlockEnd);
}

// One point of an object through the point routine, counted at its object.
int MovePoint(TransformPointFunc point, void* data, RunSummary* points, long long object, double* x, double* y) {
  double h = kNoHeight;  // MIF files carry no heights
  const int rc = point ? point(x, y, &h, data) : PR_STEP_FAILED;
  if (points) {
    points->place.AtObject(object);
    if (rc == 0)
      ++points->pointsTransformed;
    else
      points->CountFailure(WhyOfResult(rc));
  }
  return rc;
}

}  // namespace

void MifBounds::Add(double x, double y) {
  if (!set) {
    minX = maxX = x;
    minY = maxY = y;
    set = true;
    return;
  }
  if (x < minX) minX = x;
  if (x > maxX) maxX = x;
  if (y < minY) minY = y;
  if (y > maxY) maxY = y;
}

bool MifGridConvergence(TransformPointFunc point, void* data, double x, double y, double tx, double ty,
                        double* degrees) {
  // A step of a millionth of the northing: a few metres, whether the file
  // holds metres or degrees.
  const double step = 1e-6 * std::max(1.0, std::fabs(x));
  double nx = x + step, ny = y, h = 0;
  if (!point || point(&nx, &ny, &h, data) != 0) return false;
  const double dn = nx - tx, de = ny - ty;
  if (!std::isfinite(dn) || !std::isfinite(de) || (dn == 0 && de == 0)) return false;
  double turn = (std::atan2(dn, de) - kPi / 2) * 180.0 / kPi;  // north was at 90 degrees from east
  if (turn <= -180.0) turn += 360.0;
  if (turn > 180.0) turn -= 360.0;
  *degrees = turn;
  return true;
}

CPlainString MifRunSummary(const MifRunCounts& c, int english) {
  struct Line {
    long long value;
    kx::TextId text;
  } lines[] = {
      {c.turned, kx::TextId::MifTurned},
      {c.anglesKept, kx::TextId::MifAnglesKept},
      {c.rectangles, kx::TextId::MifRectangles},
      {c.radii, kx::TextId::MifRadii},
  };
  CPlainString text;
  for (const Line& l : lines) {
    if (l.value == 0) continue;
    CPlainString s;
    s.Format(kx::Text(l.text, english), l.value, c.minTurn, c.maxTurn);  // only the first line shows the turns
    if (!text.IsEmpty()) text.Append("\n");
    text.Append(s);
  }
  return text;
}

// Complexity: one streaming pass over the objects; counts, failures, the object's
// name and rotation are shared, and its per-pair loop is the measured hot path.
int TransformMifObjects(MifLibrary& mif, TransformPointFunc point, void* data, MifErrorLog* log, MifBounds* bounds,
                        MifRunCounts* counts, RunSummary* points) {
  MifRunCounts local;
  MifRunCounts& n = counts ? *counts : local;
  int result = 1;
  int failures = 0;
  long long row = 0;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int type = 0;
  std::string name;  // the object's, kept while its pairs are read; its room is reused
  bool broken = false;
  while (!broken && failures <= kMifMaxFailures && mif.ReadObject(&x1, &y1, &x2, &y2, nullptr, &type)) {
    name.assign(mif.Name());
    ++row;
    ++n.objects;
    if (type > kMifLastPointType) {
      // An object whose pairs follow one by one: each through the point
      // routine and back; the first also gives the convergence for angles.
      const long long pairs = mif.ObjectPairs();
      const bool angles = mif.ObjectAngles() > 0;
      bool failed = false, writeFailed = false, turned = false;
      double rotation = 0;
      for (long long i = 0; i < pairs; ++i) {
        double x = 0, y = 0;
        int pairType = -1;
        if (!mif.ReadObject(&x, &y, nullptr, nullptr, nullptr, &pairType) || pairType != kMifTypePoint) {
          broken = true;
          break;
        }
        const double ox = x, oy = y;
        if (MovePoint(point, data, points, row, &x, &y) != 0) {
          x = y = -1;
          result = 0;
          ++failures;
          if (!failed) LogRow(log, row, name.c_str());
          failed = true;
        } else if (i == 0 && angles) {
          turned = MifGridConvergence(point, data, ox, oy, x, y, &rotation);
        }
        if (i == 0 && !mif.BeginObject(type, name.c_str(), rotation)) writeFailed = true;
        if (!mif.WriteObject(kMifTypePoint, "", x, y, 0, 0)) writeFailed = true;
        if (bounds && IsValidPoint(x, y)) bounds->Add(x, y);
      }
      if (broken) break;
      if (pairs == 0 && !mif.BeginObject(type, name.c_str(), 0)) writeFailed = true;
      if (writeFailed) {
        result = 0;
        ++failures;
        if (!failed) LogRow(log, row, name.c_str());
      }
      if (angles && turned) {
        n.minTurn = n.turned == 0 ? rotation : std::min(n.minTurn, rotation);
        n.maxTurn = n.turned == 0 ? rotation : std::max(n.maxTurn, rotation);
        ++n.turned;
      } else if (angles) {
        ++n.anglesKept;
      }
      if (type == kMifTypeRoundRect) ++n.rectangles;
      if (type == kMifTypeEllipse || type == kMifTypeArc || type == kMifTypeRoundRect) ++n.radii;
      continue;
    }
    const bool hasPoints = type >= 1 && type <= kMifLastPointType;
    // The first point first: a file's first point sets the zone of the rest.
    if (hasPoints) {
      if (MovePoint(point, data, points, row, &x1, &y1) != 0) {
        x1 = y1 = -1;
        result = 0;
        ++failures;
      }
    }
    if (type == 2 || type == 3) {
      if (MovePoint(point, data, points, row, &x2, &y2) != 0) {
        x2 = y2 = -1;
        result = 0;
        ++failures;
        LogRow(log, row, name.c_str());
      }
    }
    if (!mif.WriteObject(type, name.c_str(), x1, y1, x2, y2)) {
      // An object of an unknown type, or a write error.
      result = 0;
      ++failures;
      LogRow(log, row, name.c_str());
    }
    if (type == kMifTypeRect) ++n.rectangles;
    if (bounds && hasPoints) {
      if (IsValidPoint(x1, y1)) bounds->Add(x1, y1);
      if (type >= 2 && IsValidPoint(x2, y2)) bounds->Add(x2, y2);
    }
  }
  if (broken || mif.ReadError()) {
    result = 0;
    n.unreadableAt = broken ? row : row + 1;
    LogRow(log, n.unreadableAt, "The MIF body cannot be read");
  }
  return result;
}

int RunMifFile(const MifFileRun& run, const std::filesystem::path& input, const std::filesystem::path& output) {
  MifLibrary mif;
  mif.Init(run.libraryPath);
  if (!mif.IsLoaded()) {
    if (run.message) {
      run.message(kx::Cp1251ToUtf8(kx::Text(kx::TextId::MifNotInstalled, run.english)),
                  CPlainString(kx::Text(kx::TextId::AppCaption, run.english)));
    }
    return 0;
  }
  auto fail = [&](int why) {
    if (run.outcome) run.outcome->why = why;
    mif.Free();
    return 0;
  };
  // The units of the header's "Transform" clause, read before anything is
  // written.
  const CPlainString clause = ReadMifHeaderLine(input, "transform");
  MifTransform units;
  if (!clause.IsEmpty() && !ParseMifTransform(clause.View(), &units)) {
    if (run.outcome) run.outcome->clause = std::string(clause.View());
    return fail(MifOutcome::TRANSFORM_UNREADABLE);
  }
  mif.SetTransform(units);
  if (!mif.OpenInput(input)) return fail(kx::FileExists(input) ? MifOutcome::HEADER_UNREADABLE : MifOutcome::NONE);
  if (!mif.CreateOutput(output)) return fail(MifOutcome::CANNOT_CREATE);
  MifErrorLog log;
  if (run.logging) log.Open(run.logFile, output);
  MifBounds bounds;
  MifRunCounts counts;
  int result = TransformMifObjects(mif, run.point, run.pointData, &log, &bounds, &counts, run.points);
  if (run.summary) *run.summary = MifRunSummary(counts, run.english);
  if (counts.unreadableAt != 0 && run.outcome) {
    run.outcome->why = MifOutcome::BODY_UNREADABLE;
    run.outcome->object = counts.unreadableAt;
  }
  if (!mif.CopyMid(input, output)) {
    if (run.message) {
      // The input before the last '.' of its file name.
      std::string source = input.string();
      const std::size_t dot = source.rfind('.');
      const std::size_t sep = source.find_last_of("/\\");
      if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) source.resize(dot);
      run.message("Failed copying " + source + ".mid", CPlainString(kx::Text(kx::TextId::AppCaption, run.english)));
    }
  }
  const int zone = run.targetZone ? *run.targetZone : 0;
  if (!mif.Close(run.targetSystem, run.targetType, run.targetZoneWidth, zone, bounds.minX, bounds.minY, bounds.maxX,
                 bounds.maxY, run.decimals))
    result = 0;
  log.Close();
  mif.Free();
  return result;
}
