// ESRI shapefile sets (.shp, .shx, .dbf and the table's .cpg) through
// shapelib: the transformer that writes a new set with every vertex passed
// through the per-point callback, and the table operations the field-format
// composer uses to preview a .dbf.
//
//     CSHPFormat shp;
//     shp.settings.logging = true; shp.settings.logFile = programLog; ...
//     shp.SetPointCallback(TransformPointCallback, &params);
//     shp.SetStatusCallbacks(begin, step, getText, setText, end);
//     bool ok = shp.TransformFile(input, output, heightFieldText);
//     WriteTextToFile(fileLog, shp.Result().LogLines(shp.settings.english), true);
#pragma once

#include <shapefil.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/RunSummary.h"
#include "formats/TraceLog.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

// What the driver sets before a run.
struct ShpSettings {
  int english = 1;  // texts in English (1) or Bulgarian (0)
  // Trace lines of a run go to the program log: logging on with a non-empty
  // path, off otherwise.
  bool logging = false;
  std::filesystem::path logFile;
  // Given by the driver and kept for it; the transformation does not read them.
  int sourceType = 0;
  int targetType = 0;
  int inputAngleFormat = 0;
  int decimals = 3;
  // The run converts heights: a height of 0 (no height) or one that is not
  // a finite number is then counted as not converted.
  bool heightsAsked = false;
};

// What a run met, for the per-file log.
struct ShpResult {
  int failedVertices = 0;
  int failedHeights = 0;
  // Shapes that could not be written (a null shape stands in their place).
  int failedShapes = 0;
  CPlainString failedShapeLines;  // "Shape N cannot be written" of the first hundred
  bool heightFieldUsed = false;
  // The reason a run failed ("" after a success), in the run's language.
  CPlainString errorText;
  CPlainString noTableNote;  // the input set has no table: what the output holds

  // The lines the per-file log gets: the reason of a failure, then the
  // counts of rejected vertices, heights and shapes, and the shapes not
  // written by number (without a final line end).
  CPlainString LogLines(int english) const;
};

class CSHPFormat {
 public:
  CSHPFormat();
  virtual ~CSHPFormat();
  CSHPFormat(const CSHPFormat&) = delete;
  CSHPFormat& operator=(const CSHPFormat&) = delete;

  void SetPointCallback(TransformPointFunc func, void* data);
  void SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                          StatusSetTextFunc setText, StatusEndFunc end);
  void SetStatusCallbacks(const StatusCallbacks& callbacks) { status_ = callbacks; }
  // Transforms the set of `source` (a .shp path) into the set of `target`.
  // The height-field text names the attribute taken as each shape's height:
  // a field index as decimal text, or a field name (letter case ignored);
  // empty for none. The new set is written under temporary names and takes
  // the target's names only when the whole run succeeded, so a failed run
  // leaves no output. True when every record was written.
  bool TransformFile(const std::filesystem::path& source, const std::filesystem::path& target,
                     CPlainString heightField);
  // The same with names in program text.
  bool TransformFile(const CPlainString& source, const CPlainString& target, CPlainString heightField);

  // The same run writing straight to `target` (its .shp name; .shx, .dbf and
  // .cpg beside it) through the file hooks, without temporary names. Callers
  // other than TransformFile are the fuzzer, whose files live in memory.
  bool TransformSet(const CPlainString& source, const CPlainString& target, const CPlainString& heightField);

  // What the last run met.
  const ShpResult& Result() const { return result_; }
  // Its points: every vertex and height field counted, the failed ones and
  // the heights not converted listed by record (from 1).
  const RunSummary& Summary() const { return summary_; }

  // Whether shapelib can write the shape into a file of the type: a null
  // shape always; otherwise the file's type, one known to shapelib, with
  // the vertex and part arrays its counts need and part starts that rise
  // within the vertices.
  static bool CanWrite(const SHPObject& shape, int fileType);
  // The shape types shapelib writes (null aside).
  static bool KnownType(int type);

  // Table operations (the composer's preview). OpenDbf takes the table's
  // path or the path of its .shp; numbers are read independently of the
  // process locale.
  DBFHandle OpenDbf(const std::filesystem::path& path, const char* access);
  void CloseDbf(DBFHandle table);
  int GetFieldCount(DBFHandle table);
  int GetRecordCount(DBFHandle table);
  DBFFieldType GetFieldInfo(DBFHandle table, int field, CPlainString* name, int* width, int* decimals);
  int ReadIntegerAttribute(DBFHandle table, int record, int field);
  double ReadDoubleAttribute(DBFHandle table, int record, int field);
  CPlainString ReadStringAttribute(DBFHandle table, int record, int field);

  // The table beside a .shp path: the path up to its last '.' and ".dbf"
  // when the path ends in ".shp" (any case); false otherwise.
  static bool DbfPathOf(const CPlainString& path, CPlainString* out);

  // Replaces the file functions of shapelib's I/O hooks (open, read, write,
  // seek, tell, flush, close, remove); number parsing and error reports stay
  // this class's own. Null restores the standard file functions.
  void SetFileHooks(const SAHooks* hooks);

  // Set by the driver before the run.
  ShpSettings settings;

 private:
  struct FieldSpan {
    int offset = 0;  // in the record, after the deletion flag
    int width = 0;
    int decimals = 0;
    DBFFieldType type = FTInvalid;
  };

  // The settings' log and the counts and texts of a new run (the table's
  // note stays until the run reads the table).
  void BeginRun();
  bool Run(const std::filesystem::path& source, const std::filesystem::path& target, const CPlainString& shownTarget,
           const CPlainString& heightField);
  bool Fail(const CPlainString& message);
  void Trace(const CPlainString& text);
  bool CopyThroughHooks(const std::string& from, const std::string& to);
  bool OpenSourceTable(const std::string& source, DBFHandle* table);
  void TransformHeight(DBFHandle table, int record, int field, double x, double y);
  // A vertex through the callback, counted; false when it failed.
  bool MoveVertex(double* x, double* y, double* z, bool hasZ);
  // The M values of a MultiPatch record, which shapelib neither reads nor
  // writes: read from the input's record, appended to the output's last.
  bool ReadPatchMeasures(SHPHandle in, int record, int parts, int vertices);
  bool AppendPatchMeasures(SHPHandle out, int record);

  TransformPointFunc pointFunc_ = nullptr;
  void* pointData_ = nullptr;
  StatusCallbacks status_;
  kx::TraceLog log_;
  SAHooks hooks_{};

  // Run state.
  ShpResult result_;
  RunSummary summary_;
  std::vector<double> measures_;  // the M values of the MultiPatch record being copied
  std::string patchBytes_;        // their bytes as written
  double measureMin_ = 0, measureMax_ = 0;
  bool measuresSeen_ = false;
  std::string libraryMessages_;    // shapelib's error reports during the run
  std::string record_;             // the table record being copied
  std::vector<FieldSpan> fields_;  // the source table's fields
};
