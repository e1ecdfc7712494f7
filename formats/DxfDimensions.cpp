// The blocks that draw the drawing's model-space dimensions: a dimension's
// block holds its lines, arrows and text in world coordinates, so it moves
// with the drawing. Dimensions in paper space or inside other blocks, and
// clones whose drawing is offset (group 12), keep their blocks as they are.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// One entity as read: a dimension's block, kept when the dimension is drawn
// in model space as its block stands.
struct DimensionEntity {
  bool dimension = false, paper = false, clone = false;
  std::string name;

  void Read(const DxfGroup& g) {
    if (!dimension) return;
    double v = 0;
    if (g.code == 2 && name.empty())
      name.assign(g.Value());
    else if (g.code == 67)
      paper = IntValue(g) != 0;
    else if ((g.code == 12 || g.code == 22) && ParseNumber(g.Value(), &v) && v != 0)
      clone = true;
  }

  void End(std::vector<std::string>* blocks) {
    if (dimension && !paper && !clone && !name.empty()) blocks->push_back(name);
    dimension = paper = clone = false;
    name.clear();
  }
};

// The blocks of the model-space dimensions in the ENTITIES section; false
// when the file cannot be opened.
bool ReadModelDimensionBlocks(const std::filesystem::path& path, std::vector<std::string>* blocks) {
  DxfGroupReader in;
  if (!in.Open(path)) return false;
  bool entities = false, sectionNext = false;
  DimensionEntity entity;
  while (const DxfGroup* g = in.Next()) {
    if (!entities) {
      if (sectionNext && g->code == 2) entities = g->ValueIs("ENTITIES");
      sectionNext = g->code == 0 && g->ValueIs("SECTION");
      continue;
    }
    if (g->code == 0) {
      entity.End(blocks);
      if (g->ValueIs("ENDSEC")) break;
      entity.dimension = IsDimension(*g);
      continue;
    }
    entity.Read(*g);
  }
  entity.End(blocks);
  in.Close();
  return true;
}

}  // namespace

// Complexity: one more pass over the input, made only for a drawing that
// has a dimension block, and only once.
bool DxfTransformer::DrawsModelDimension(std::string_view blockName) {
  if (!DimensionBlockName(blockName)) return false;
  if (!dimBlocksRead_) {
    dimBlocksRead_ = true;
    if (!ReadModelDimensionBlocks(inputPath_, &dimBlocks_)) return false;
  }
  // Block names are compared without regard to case.
  std::string upper(blockName);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return std::any_of(dimBlocks_.begin(), dimBlocks_.end(),
                     [&upper](const std::string& n) { return DxfNameIs(n, upper); });
}
