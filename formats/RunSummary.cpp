#include "formats/RunSummary.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/Texts.h"

namespace {

constexpr double kNoHeight = -9999.0;

kx::TextId ReasonText(RunReason reason) {
  switch (reason) {
    case RunReason::CannotOpenInput:
      return kx::TextId::ReasonCannotOpenInput;
    case RunReason::CannotCreateOutput:
      return kx::TextId::ReasonCannotCreateOutput;
    case RunReason::BinaryInput:
      return kx::TextId::ReasonBinaryInput;
    case RunReason::Truncated:
      return kx::TextId::ReasonTruncated;
    case RunReason::DrawingCutShort:
      return kx::TextId::ReasonDrawingCutShort;
    case RunReason::DiskFull:
      return kx::TextId::ReasonDiskFull;
    case RunReason::WriteFailed:
      return kx::TextId::ReasonWriteFailed;
    case RunReason::NoCoordinates:
      return kx::TextId::ReasonNoCoordinates;
    case RunReason::NoCoordinatesFormat:
      return kx::TextId::ReasonNoCoordinatesFormat;
    case RunReason::NoPointNamedLines:
      return kx::TextId::ReasonNoPointNamedLines;
    case RunReason::NoPointUnnamedLines:
      return kx::TextId::ReasonNoPointUnnamedLines;
    case RunReason::OutsideArea:
      return kx::TextId::ReasonOutsideArea;
    case RunReason::NoPointTransformed:
      return kx::TextId::ReasonNoPointTransformed;
    case RunReason::NoPoints:
      return kx::TextId::ReasonNoPoints;
    case RunReason::ReferenceFailed:
      return kx::TextId::ReasonReferenceFailed;
    case RunReason::NoTransformer:
      return kx::TextId::ReasonNoTransformer;
    case RunReason::SomePointsFailed:
      return kx::TextId::ReasonSomePointsFailed;
    case RunReason::None:
    case RunReason::Reported:
      break;
  }
  return kx::TextId::ReasonNoPointTransformed;
}

kx::TextId WhyText(PointWhy why) {
  switch (why) {
    case PointWhy::Outside:
      return kx::TextId::WhyOutside;
    case PointWhy::NoParameterSet:
      return kx::TextId::WhyNoParameterSet;
    case PointWhy::NoRoute:
      return kx::TextId::WhyNoRoute;
    case PointWhy::Zone1970:
      return kx::TextId::WhyZone1970;
    case PointWhy::StepFailed:
      return kx::TextId::WhyStepFailed;
    case PointWhy::NoUndulation:
      return kx::TextId::WhyNoUndulation;
    case PointWhy::NotANumber:
      return kx::TextId::WhyNotANumber;
    case PointWhy::MarkedAngle:
      return kx::TextId::WhyMarkedAngle;
    case PointWhy::MinutesSeconds60:
      return kx::TextId::WhyMinutesSeconds60;
    case PointWhy::NulByte:
      return kx::TextId::WhyNulByte;
    case PointWhy::CannotBeMoved:
      return kx::TextId::WhyCannotBeMoved;
    case PointWhy::AcisBody:
      return kx::TextId::WhyAcisBody;
    case PointWhy::NotACircle:
      return kx::TextId::WhyNotACircle;
    case PointWhy::HeightNotConverted:
      return kx::TextId::WhyHeightNotConverted;
    case PointWhy::NoHeight:
      return kx::TextId::WhyNoHeight;
  }
  return kx::TextId::WhyStepFailed;
}

// "line 12, field 2", "LWPOLYLINE 2A3", "record 5", "object 7".
CPlainString PlaceText(const PointPlace& place, int engbul) {
  CPlainString text;
  switch (place.kind) {
    case PointPlace::Kind::Line:
      if (place.field > 0)
        text.Format(kx::Text(kx::TextId::PlaceLineField, engbul), place.number, place.field);
      else
        text.Format(kx::Text(kx::TextId::PlaceLine, engbul), place.number);
      break;
    case PointPlace::Kind::Entity:
      if (place.handle[0])
        text.Format(kx::Text(kx::TextId::PlaceEntityHandle, engbul), place.entity, place.handle);
      else
        text.Format(kx::Text(kx::TextId::PlaceEntity, engbul), place.entity);
      break;
    case PointPlace::Kind::Record:
      text.Format(kx::Text(kx::TextId::PlaceRecord, engbul), place.number);
      break;
    case PointPlace::Kind::Object:
      text.Format(kx::Text(kx::TextId::PlaceObject, engbul), place.number);
      break;
    case PointPlace::Kind::None:
      text = kx::Text(kx::TextId::PlaceUnknown, engbul);
      break;
  }
  return text;
}

// A sentence as the part of another: its first letter (code page 1251) in
// lower case ("More than 10 vertices failed").
CPlainString LowerFirst(const CPlainString& text) {
  std::string s(text.View());
  if (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF)) s[0] = static_cast<char>(c + 0x20);
  }
  return CPlainString(std::string_view(s));
}

void CopyCut(char* to, std::size_t size, std::string_view from) {
  const std::size_t n = std::min(size - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

}  // namespace

CPlainString ListedPointText(const PointPlace& place, PointWhy why, int engbul) {
  CPlainString text;
  text.Format("%s: %s", PlaceText(place, engbul).c_str(), kx::Text(WhyText(why), engbul));
  return text;
}

PointWhy WhyOfResult(int result) {
  switch (result) {
    case PR_OUTSIDE:
      return PointWhy::Outside;
    case PR_NO_PARAMETER_BLOCK:
      return PointWhy::NoParameterSet;
    case PR_NO_ROUTE:
      return PointWhy::NoRoute;
    case PR_1970_NO_ZONE:
    case PR_1970_OUTSIDE_BOX:
      return PointWhy::Zone1970;
    case PR_NO_UNDULATION:
      return PointWhy::NoUndulation;
    case PR_NOT_AN_ANGLE:
      return PointWhy::MinutesSeconds60;
    case PR_NO_HEIGHT:
      return PointWhy::NoHeight;
    default:
      return PointWhy::StepFailed;
  }
}

void PointPlace::AtEntity(std::string_view type, std::string_view handleText) {
  kind = Kind::Entity;
  number = 0;
  field = 0;
  CopyCut(entity, sizeof entity, type);
  CopyCut(handle, sizeof handle, handleText);
}

bool IsDiskFullError(const std::error_code& error) {
  return error && (error.value() == ENOSPC
#ifdef EDQUOT
                   || error.value() == EDQUOT
#endif
                  );
}

void RunSummary::SetWriteError(const std::error_code& error) {
  reason = IsDiskFullError(error) ? RunReason::DiskFull : RunReason::WriteFailed;
}

CPlainString RunSummaryText(const RunSummary& s, bool failed, int engbul) {
  CPlainString text, line;
  line.Format(kx::Text(kx::TextId::RunPointsTransformed, engbul), s.pointsTransformed);
  text.Append(line);
  line.Format(kx::Text(kx::TextId::RunPointsFailed, engbul), s.pointsFailed);
  text.Append("\n");
  text.Append(line);
  line.Format(kx::Text(kx::TextId::RunHeightsNotConverted, engbul), s.heightsNotConverted);
  text.Append("\n");
  text.Append(line);
  auto add = [&text](const CPlainString& l) {
    text.Append("\n");
    text.Append(l);
  };
  if (s.heightsZero > 0) {
    line.Format(kx::Text(kx::TextId::RunHeightsZero, engbul), s.heightsZero);
    add(line);
  }
  if (s.linesCopied > 0) {
    CPlainString at, one;
    const long long shown = std::min<long long>(s.linesCopied, RunSummary::kCopiedListed);
    for (long long i = 0; i < shown; ++i) {
      one.Format(i ? ", %lld" : "%lld", s.copiedAt[static_cast<std::size_t>(i)]);
      at.Append(one);
    }
    line.Format(kx::Text(s.linesCopied == 1 ? kx::TextId::RunLineCopied : kx::TextId::RunLinesCopied, engbul),
                s.linesCopied, at.c_str());
    add(line);
  }
  if (s.arcsNotCircles > 0) {
    line.Format(kx::Text(kx::TextId::RunArcsNotCircles, engbul), s.arcsNotCircles);
    add(line);
  }
  if (s.listedCount > 0) {
    line.Format(kx::Text(kx::TextId::RunListedPoints, engbul), s.listedCount);
    add(line);
    for (int i = 0; i < s.listedCount; ++i) {
      const ListedPoint& p = s.listed[static_cast<std::size_t>(i)];
      line = "  ";
      line.Append(ListedPointText(p.place, p.why, engbul));
      add(line);
    }
  }
  if (!failed && s.Partial()) {
    line.Format(kx::Text(kx::TextId::RunPartial, engbul), s.pointsTransformed, s.pointsTransformed + s.pointsFailed);
    add(line);
  }
  RunReason why = s.reason;
  if (failed && why == RunReason::None && s.pointsFailed > 0 && s.pointsTransformed == 0)
    why = RunReason::NoPointTransformed;
  if (!failed && !s.cutShort) return text;
  // Nothing known, or the driver has said it without words for this line:
  // the counts alone.
  if (failed && (why == RunReason::None || (why == RunReason::Reported && s.reportedReason.IsEmpty()))) return text;
  if (!failed) why = RunReason::Truncated;
  CPlainString reason;
  if (why == RunReason::Reported)
    reason = LowerFirst(s.reportedReason);
  else if (why == RunReason::NoCoordinates || why == RunReason::NoCoordinatesFormat)
    reason.Format(kx::Text(s.linesRead != 1                  ? ReasonText(why)
                           : why == RunReason::NoCoordinates ? kx::TextId::ReasonNoCoordinatesOneLine
                                                             : kx::TextId::ReasonNoCoordinatesFormatOneLine,
                           engbul),
                  s.linesRead);
  else
    reason = kx::Text(ReasonText(why), engbul);
  // No line gave a point, and the lines hold angles with marks: the format
  // that reads them.
  if (s.anglesMarked && (why == RunReason::NoCoordinates || why == RunReason::NoPointNamedLines ||
                         why == RunReason::NoPointUnnamedLines)) {
    CPlainString hint;
    hint.Format(kx::Text(kx::TextId::ReasonHintMarkedAngles, engbul), AngleFormatName(AF_DMS_SYMBOLS, engbul).c_str());
    reason.Append(hint);
  }
  line.Format(kx::Text(failed ? kx::TextId::RunFailedBecause : kx::TextId::RunCutShort, engbul), reason.c_str());
  text.Append("\n");
  text.Append(line);
  return text;
}

void RunSummary::CountPoint(int result, double heightIn, double heightOut, bool tenKeepsPosition) {
  if (result == PR_NO_UNDULATION && tenKeepsPosition) {
    ++pointsTransformed;
    ++heightsNotConverted;
    List(PointWhy::NoUndulation);
  } else if (result != PR_DONE) {
    CountFailure(WhyOfResult(result));
  } else {
    ++pointsTransformed;
    CountHeight(heightIn, heightOut);
  }
}

void RunSummary::CountHeight(double heightIn, double heightOut) {
  if (heightIn == kNoHeight) {  // the point has no height at all
    if (heightsAsked) ++heightsAbsent;
    return;
  }
  if (heightsAsked && heightIn == 0) {
    ++heightsNotConverted;
    ++heightsZero;
  } else if ((heightsAsked && !std::isfinite(heightIn)) || heightOut == kNoHeight) {
    ++heightsNotConverted;
    List(PointWhy::HeightNotConverted);
  }
}

CPlainString PartialMarkText(const RunSummary& s, int engbul) {
  CPlainString text;
  const long long all = s.pointsTransformed + s.pointsFailed;
  // Every point moved: what fell short instead, never a bare "51 of 51".
  // Points without a height count neither way among the heights.
  if (s.pointsFailed == 0 && s.HeightsFailed() > 0)
    text.Format(kx::Text(kx::TextId::MarkHeightsOf, engbul),
                s.pointsTransformed - s.heightsAbsent - s.heightsNotConverted,
                s.pointsTransformed - s.heightsAbsent - s.heightsZero);
  else if (s.pointsFailed == 0 && s.linesCopied > 0)
    text.Format(kx::Text(s.linesCopied == 1 ? kx::TextId::MarkLineCopied : kx::TextId::MarkLinesCopied, engbul),
                s.linesCopied);
  else if (s.pointsFailed == 0 && s.arcsNotCircles > 0)
    text.Format(kx::Text(kx::TextId::MarkArcsRebuilt, engbul), s.pointsTransformed, all, s.arcsNotCircles);
  else
    text.Format(kx::Text(kx::TextId::MarkPointsOf, engbul), s.pointsTransformed, all);
  return text;
}
