// The blocks that draw the drawing's model-space dimensions: a dimension's
// block holds its lines, arrows and text in world coordinates, so it moves
// with the drawing. Dimensions in paper space or inside other blocks, and
// clones whose drawing is offset (group 12), keep their blocks as they are.
#include <algorithm>
#include <string>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"

using dxfrules::IntValue;
using dxfrules::ParseNumber;

namespace {

bool IsDimension(const DxfGroup& g) {
  return g.ValueIs("DIMENSION") || g.ValueIs("ARC_DIMENSION") || g.ValueIs("LARGE_RADIAL_DIMENSION");
}

// Dimension blocks are anonymous blocks named "*D" and a number.
bool DimensionBlockName(std::string_view name) { return name.size() > 2 && name[0] == '*' && (name[1] | 0x20) == 'd'; }

}  // namespace

// Complexity: one more pass over the input, made only for a drawing that
// has a dimension block, and only once.
bool DxfTransformer::DrawsModelDimension(std::string_view blockName) {
  if (!DimensionBlockName(blockName)) return false;
  if (!dimBlocksRead_) {
    dimBlocksRead_ = true;
    DxfGroupReader in;
    if (!in.Open(inputPath_)) return false;
    bool entities = false, sectionNext = false, dimension = false, paper = false, clone = false;
    std::string name;
    auto endEntity = [&] {
      if (dimension && !paper && !clone && !name.empty()) dimBlocks_.push_back(name);
      dimension = paper = clone = false;
      name.clear();
    };
    while (const DxfGroup* g = in.Next()) {
      if (!entities) {
        if (sectionNext && g->code == 2) entities = g->ValueIs("ENTITIES");
        sectionNext = g->code == 0 && g->ValueIs("SECTION");
        continue;
      }
      if (g->code == 0) {
        endEntity();
        if (g->ValueIs("ENDSEC")) break;
        dimension = IsDimension(*g);
        continue;
      }
      if (!dimension) continue;
      double v = 0;
      if (g->code == 2 && name.empty())
        name.assign(g->Value());
      else if (g->code == 67)
        paper = IntValue(*g) != 0;
      else if ((g->code == 12 || g->code == 22) && ParseNumber(g->Value(), &v) && v != 0)
        clone = true;
    }
    endEntity();
    in.Close();
  }
  // Block names are compared without regard to case.
  std::string upper(blockName);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return std::any_of(dimBlocks_.begin(), dimBlocks_.end(),
                     [&upper](const std::string& n) { return DxfNameIs(n, upper); });
}
