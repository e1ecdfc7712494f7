// The developer self-test through the view: the cases of "testtrans.cfg"
// run through the program's point callback.
#include "engine/Transform.h"
#include "engine/Types.h"
#include "platform/FilePath.h"
#include "prj/PrjFileInfo.h"
#include "session/SelfTest.h"
#include "session/ViewCore.h"

namespace {

// One case: the record takes the ids of both lines; its angle formats
// (packed degrees) and its zero offsets stay.
void TransformCase(const TestLineRecord& source, const TestLineRecord& target, double* x, double* y, double* h,
                   void* data) {
  auto* p = static_cast<TransformPointParams*>(data);
  p->source.system = source.system;
  p->source.type = source.coordType;
  p->source.zoneWidth = source.zoneWidth;
  p->source.heightSystem = source.heightSystem;
  p->source.zone = source.zone;
  p->target.system = target.system;
  p->target.type = target.coordType;
  p->target.zoneWidth = target.zoneWidth;
  p->target.heightSystem = target.heightSystem;
  p->target.zone = target.zone;
  TransformPointCallback(x, y, h, p);
}

}  // namespace

bool COrbiqViewCore::RunSelfTest() {
  const Transform* engine = App() ? App()->Engine.get() : nullptr;
  const std::filesystem::path programDir = engine ? kx::PathFromText(engine->GetParamFolder().View())
                                                  : (App() ? App()->ProgramDir : std::filesystem::path());
  const std::filesystem::path casePath = programDir / "testtrans.cfg";
  const std::filesystem::path resultPath = (App() ? App()->TempDir : std::filesystem::path()) / "testresult.txt";

  StartRunSides();
  TransformPointParams params;
  FillPointParams(params);
  params.sourceAdditional = params.targetAdditional = 0;
  params.swapInput = params.swapOutput = 0;
  params.inputAngleFormat = params.outputAngleFormat = AF_DDDMMSS;
  params.foundZone = -1;
  params.heightModel = -1;
  const bool done = RunSelfTestFile(casePath, resultPath, TransformCase, &params);
  return done;
}

void COrbiqViewCore::WriteTargetProjection(const std::filesystem::path& folder) {
  PrjFileInfoReset(&prj_);
  prj_.wktFlavour = 1;
  const WorkingSide& target = settings_.target;
  PrjFileInfoSetSystem(&prj_, target.system, target.type, target.zoneWidth, target.heightSystem, target.zone,
                       settings_.source.angleFormat);
  // The system's name is the file's name.
  CPlainString name = GetPrjCsName(&prj_);
  if (name.IsEmpty() || folder.empty()) return;
  name.Replace("/", "_");
  name.Replace("\\", "_");
  name.Append(".prj");
  const std::filesystem::path path = folder / kx::PathFromText(name.View());
  WriteCompanionPrj(&prj_, path);
  LoadCompanionPrj(&prj_, path, true, folder);
}
