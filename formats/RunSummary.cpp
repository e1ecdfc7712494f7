#include "formats/RunSummary.h"

#include <cerrno>

#include "engine/Types.h"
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

}  // namespace

void RunSummary::SetWriteError(const std::error_code& error) {
  const bool full = error.value() == ENOSPC
#ifdef EDQUOT
                    || error.value() == EDQUOT
#endif
      ;
  reason = full ? RunReason::DiskFull : RunReason::WriteFailed;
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
  RunReason why = s.reason;
  if (failed && why == RunReason::None && s.pointsFailed > 0 && s.pointsTransformed == 0)
    why = RunReason::NoPointTransformed;
  if (!failed && !s.cutShort) return text;
  // Nothing known, or the driver has said it: the counts alone.
  if (failed && (why == RunReason::None || why == RunReason::Reported)) return text;
  if (!failed) why = RunReason::Truncated;
  CPlainString reason;
  if (why == RunReason::NoCoordinates || why == RunReason::NoCoordinatesFormat)
    reason.Format(kx::Text(ReasonText(why), engbul), s.linesRead);
  else
    reason = kx::Text(ReasonText(why), engbul);
  line.Format(kx::Text(failed ? kx::TextId::RunFailedBecause : kx::TextId::RunCutShort, engbul), reason.c_str());
  text.Append("\n");
  text.Append(line);
  return text;
}

void RunSummary::CountPoint(int result, double heightIn, double heightOut, bool tenKeepsPosition) {
  if (result == PR_NO_UNDULATION && tenKeepsPosition) {
    ++pointsTransformed;
    ++heightsNotConverted;
  } else if (result != PR_DONE) {
    ++pointsFailed;
  } else {
    ++pointsTransformed;
    if (heightOut == kNoHeight && heightIn != kNoHeight) ++heightsNotConverted;
  }
}
