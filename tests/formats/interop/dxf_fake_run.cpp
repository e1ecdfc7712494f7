// Runs the DXF transformer over one file with the fake point callback, for
// the readers of other programs to compare input and output:
//     dxf_fake_run INPUT OUTPUT [DX DY DH [ROTATION SCALE]]
// (the fake turns by ROTATION degrees and scales by SCALE about the origin
// before its shift).
// Exit 0 when the output was made, 1 when not, 2 on bad arguments.
#include <cstdio>
#include <string>

#include "common/FakePointCallback.h"
#include "formats/DxfTransformer.h"
#include "platform/NumberText.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6 && argc != 8) {
    std::fputs("usage: dxf_fake_run INPUT OUTPUT [DX DY DH [ROTATION SCALE]]\n", stderr);
    return 2;
  }
  kxtest::FakePointParams fake;
  if (argc >= 6) {
    fake.dx = kx::TextToDouble(argv[3]);
    fake.dy = kx::TextToDouble(argv[4]);
    fake.dh = kx::TextToDouble(argv[5]);
  }
  if (argc == 8) {
    fake.rotationDegrees = kx::TextToDouble(argv[6]);
    fake.scale = kx::TextToDouble(argv[7]);
  }
  DxfTransformer t;
  t.SetPointCallback(kxtest::FakePointCallback, &fake);
  return t.TransformDxfFile(CPlainString(argv[1]), CPlainString(argv[2]), 0) == 1 ? 0 : 1;
}
