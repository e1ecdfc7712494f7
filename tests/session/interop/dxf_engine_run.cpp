// Runs the view's DXF driver with the real engine over one drawing, ETRS89
// UTM zone 35 to BGS2005 cadastral (Lambert), or to BGS2005 degrees with
// "geographic", for the readers of other programs to compare input and
// output:
//     dxf_engine_run INPUT OUTPUT [geographic]
// The row's log, the projection file and the trace go beside the output. Exit 0 when the
// output was made, 1 when not, 2 on bad arguments.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/Transform.h"
#include "engine/Types.h"
#include "session/AppState.h"
#include "session/FileRowRecord.h"
#include "session/ViewCore.h"

int main(int argc, char** argv) {
  const bool geographic = argc == 4 && std::string(argv[3]) == "geographic";
  if (argc != 3 && !geographic) {
    std::fputs("usage: dxf_engine_run INPUT OUTPUT [geographic]\n", stderr);
    return 2;
  }
  COrbiqAppState app;
  app.Engine = std::make_unique<Transform>();
  app.Engine->SetParamFolder((std::string(KX_BIN_DIR) + "/").c_str());
  app.Engine->Initialize();
  app.engbul = 1;
  app.WKTFormat = 1;
  COrbiqViewCore view{&app};
  {
    WorkingSettings ws = view.Settings();
    ws.source.system = CS_ETRS89;
    ws.source.type = CT_UTM;
    ws.source.zoneWidth = ZW_6DEGREE;
    ws.source.zone = 35;
    ws.target.system = CS_BGS2005;
    ws.target.type = geographic ? CT_BL : CT_CAD;
    ws.target.zoneWidth = ZW_UNKNOWN;
    ws.target.zone = NO_VALUE;
    ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
    ws.decimals = 4;  // degrees get 10
    view.SetSettings(ws);
  }
  // Trace lines (failures, the turn without extents) go to OUTPUT.trace.
  view.SetProgramLog({.on = true, .file = std::string(argv[2]) + ".trace"});
  FileRowRecord row;
  row.InputFormat = row.OutputFormat = FF_DXF;
  row.InputPath = argv[1];
  row.OutputPath = argv[2];
  return view.TransformFileRow(&row) ? 0 : 1;
}
