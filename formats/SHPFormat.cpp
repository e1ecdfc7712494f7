// Every call into shapelib lives in this file.
#include "formats/SHPFormat.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "formats/NumberView.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"

namespace fs = std::filesystem;

namespace {

// shapelib reports its errors through a hook without a data pointer; the run
// in progress on this thread collects them here.
thread_local std::string* g_libraryMessages = nullptr;

void CollectError(const char* message) {
  if (!g_libraryMessages || !message) return;
  if (g_libraryMessages->size() > 2000) return;
  if (!g_libraryMessages->empty()) g_libraryMessages->append("; ");
  g_libraryMessages->append(message);
  while (!g_libraryMessages->empty() && (g_libraryMessages->back() == '\n' || g_libraryMessages->back() == '\r'))
    g_libraryMessages->pop_back();
}

// Attribute numbers read by shapelib never depend on the process locale; a
// decimal comma is read as a point.
double LocaleFreeAtof(const char* text) {
  if (!text) return 0;
  char buf[128];
  std::size_t n = 0;
  for (; text[n] && n < sizeof buf; ++n) buf[n] = text[n] == ',' ? '.' : text[n];
  return kx::TextToDouble(std::string_view(buf, n));
}

class LibraryMessageScope {
 public:
  explicit LibraryMessageScope(std::string* sink) : previous_(g_libraryMessages) {
    sink->clear();
    g_libraryMessages = sink;
  }
  ~LibraryMessageScope() { g_libraryMessages = previous_; }

 private:
  std::string* previous_;
};

// The path without the extension of its file name (shapelib's rule: the last
// '.' after the last folder separator).
std::string StemOf(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t sep = path.find_last_of("/\\");
  if (dot == std::string::npos || (sep != std::string::npos && dot < sep)) return path;
  return path.substr(0, dot);
}

// A height as its field type holds it: text with three decimals, an integer
// cut towards zero, or a number with the field's decimals. The length
// written into buf, 0 when it is longer than the width.
std::size_t FormatHeight(double value, DBFFieldType type, int width, int decimals, char (&buf)[400]) {
  std::size_t n = 0;
  if (type == FTString) {
    n = kx::FormatFixed(buf, sizeof buf, value, 3);
  } else if (type == FTInteger) {
    n = kx::FormatFixed(buf, sizeof buf, std::trunc(value), 0);
  } else {
    n = kx::FormatFixed(buf, sizeof buf, value, decimals);
  }
  return n <= static_cast<std::size_t>(width) ? n : 0;
}

// Puts the text into the field: text fields left-aligned, numbers
// right-aligned, padded with blanks to the width.
void PutPadded(char* field, int width, DBFFieldType type, const char* text, std::size_t n) {
  const std::size_t pad = static_cast<std::size_t>(width) - n;
  if (type == FTString) {
    std::memcpy(field, text, n);
    std::memset(field + n, ' ', pad);
  } else {
    std::memset(field, ' ', pad);
    std::memcpy(field + pad, text, n);
  }
}

// The default hooks' writes (SAFile is the stdio file), a failed one noted
// for the run (a full disk).
SAOffset NotingWrite(void* data, SAOffset size, SAOffset count, SAFile file) {
  auto* f = reinterpret_cast<std::FILE*>(file);
  const std::size_t written = std::fwrite(data, static_cast<std::size_t>(size), static_cast<std::size_t>(count), f);
  if (written != static_cast<std::size_t>(count)) kx::NoteWriteError(std::error_code(errno, std::generic_category()));
  return static_cast<SAOffset>(written);
}

int NotingFlush(SAFile file) {
  const int result = std::fflush(reinterpret_cast<std::FILE*>(file));
  if (result != 0) kx::NoteWriteError(std::error_code(errno, std::generic_category()));
  return result;
}

int NotingClose(SAFile file) {
  const int result = std::fclose(reinterpret_cast<std::FILE*>(file));
  if (result != 0) kx::NoteWriteError(std::error_code(errno, std::generic_category()));
  return result;
}

}  // namespace

CSHPFormat::CSHPFormat() { SetFileHooks(nullptr); }

CSHPFormat::~CSHPFormat() = default;

void CSHPFormat::SetPointCallback(TransformPointFunc func, void* data) {
  pointFunc_ = func;
  pointData_ = data;
}

void CSHPFormat::SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                                    StatusSetTextFunc setText, StatusEndFunc end) {
  ::SetStatusCallbacks(status_, begin, step, getText, setText, end);
}

void CSHPFormat::SetFileHooks(const SAHooks* hooks) {
  SASetupDefaultHooks(&hooks_);
  if (hooks) {
    hooks_.FOpen = hooks->FOpen;
    hooks_.FRead = hooks->FRead;
    hooks_.FWrite = hooks->FWrite;
    hooks_.FSeek = hooks->FSeek;
    hooks_.FTell = hooks->FTell;
    hooks_.FFlush = hooks->FFlush;
    hooks_.FClose = hooks->FClose;
    hooks_.Remove = hooks->Remove;
  } else {
    hooks_.FWrite = NotingWrite;
    hooks_.FFlush = NotingFlush;
    hooks_.FClose = NotingClose;
  }
  hooks_.Error = CollectError;
  hooks_.Atof = LocaleFreeAtof;
}

bool CSHPFormat::DbfPathOf(const CPlainString& path, CPlainString* out) {
  const int dot = path.ReverseFind('.');
  if (dot < 0 || path.GetLength() < 4 || path.Right(4).CompareNoCase(".shp") != 0) return false;
  if (out) *out = path.Left(dot) + ".dbf";
  return true;
}

// ---- table operations ----

DBFHandle CSHPFormat::OpenDbf(const fs::path& path, const char* access) {
  return DBFOpenLL(path.c_str(), access ? access : "rb", &hooks_);
}

void CSHPFormat::CloseDbf(DBFHandle table) {
  if (table) DBFClose(table);
}

int CSHPFormat::GetFieldCount(DBFHandle table) { return table ? DBFGetFieldCount(table) : 0; }

int CSHPFormat::GetRecordCount(DBFHandle table) { return table ? DBFGetRecordCount(table) : 0; }

DBFFieldType CSHPFormat::GetFieldInfo(DBFHandle table, int field, CPlainString* name, int* width, int* decimals) {
  char buf[XBASE_FLDNAME_LEN_READ + 1] = {};
  int w = 0, d = 0;
  DBFFieldType type = FTInvalid;
  if (table) type = DBFGetFieldInfo(table, field, buf, &w, &d);
  if (name) *name = CPlainString(buf);
  if (width) *width = w;
  if (decimals) *decimals = d;
  return type;
}

int CSHPFormat::ReadIntegerAttribute(DBFHandle table, int record, int field) {
  return table ? DBFReadIntegerAttribute(table, record, field) : 0;
}

double CSHPFormat::ReadDoubleAttribute(DBFHandle table, int record, int field) {
  return table ? DBFReadDoubleAttribute(table, record, field) : 0;
}

CPlainString CSHPFormat::ReadStringAttribute(DBFHandle table, int record, int field) {
  const char* text = table ? DBFReadStringAttribute(table, record, field) : nullptr;
  return CPlainString(text ? text : "");
}

// ---- the transformation ----

CPlainString ShpResult::LogLines(int english) const {
  CPlainString text;
  if (!errorText.IsEmpty()) text = errorText + "\n";
  if (!noTableNote.IsEmpty()) text.Append(noTableNote + "\n");
  CPlainString line;
  line.Format(kx::Text(kx::TextId::ShpFailedVertices, english), failedVertices);
  text.Append(line);
  if (heightFieldUsed) {
    line.Format(kx::Text(kx::TextId::ShpFailedHeights, english), failedHeights);
    text.Append(line);
  }
  if (failedShapes > 0) {
    line.Format(kx::Text(kx::TextId::ShpFailedShapes, english), failedShapes);
    text.Append(line);
    text.Append(failedShapeLines);
  }
  return text;
}

bool CSHPFormat::CanWrite(const SHPObject& shape, int fileType) {
  if (shape.nSHPType == SHPT_NULL) return true;
  if (shape.nSHPType != fileType) return false;
  const int n = shape.nVertices;
  if (n < 0 || shape.nParts < 0) return false;
  const bool z = fileType == SHPT_POINTZ || fileType == SHPT_ARCZ || fileType == SHPT_POLYGONZ ||
                 fileType == SHPT_MULTIPOINTZ || fileType == SHPT_MULTIPATCH;
  const bool m = fileType == SHPT_POINTM || fileType == SHPT_ARCM || fileType == SHPT_POLYGONM ||
                 fileType == SHPT_MULTIPOINTM || (z && shape.bMeasureIsUsed);
  const bool vertices = n == 0 || (shape.padfX && shape.padfY && (!z || shape.padfZ) && (!m || shape.padfM));
  switch (fileType) {
    case SHPT_POINT:
    case SHPT_POINTZ:
    case SHPT_POINTM:
      return n == 1 && vertices;
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTZ:
    case SHPT_MULTIPOINTM:
      return vertices;
    case SHPT_ARC:
    case SHPT_ARCZ:
    case SHPT_ARCM:
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
    case SHPT_MULTIPATCH: {
      if (!vertices || (shape.nParts > 0 && !shape.panPartStart)) return false;
      if (fileType == SHPT_MULTIPATCH && shape.nParts > 0 && !shape.panPartType) return false;
      for (int p = 0; p < shape.nParts; ++p) {
        const int start = shape.panPartStart[p];
        if (start < (p == 0 ? 0 : shape.panPartStart[p - 1]) || start > n || (p == 0 && start != 0)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

bool CSHPFormat::KnownType(int type) {
  switch (type) {
    case SHPT_POINT:
    case SHPT_POINTZ:
    case SHPT_POINTM:
    case SHPT_MULTIPOINT:
    case SHPT_MULTIPOINTZ:
    case SHPT_MULTIPOINTM:
    case SHPT_ARC:
    case SHPT_ARCZ:
    case SHPT_ARCM:
    case SHPT_POLYGON:
    case SHPT_POLYGONZ:
    case SHPT_POLYGONM:
    case SHPT_MULTIPATCH:
      return true;
    default:
      return false;
  }
}

bool CSHPFormat::Fail(const CPlainString& message) {
  result_.errorText = message;
  if (!libraryMessages_.empty()) {
    result_.errorText.Append(" (");
    result_.errorText.Append(CPlainString(std::string_view(libraryMessages_)));
    result_.errorText.Append(")");
  }
  Trace(result_.errorText);
  return false;
}

void CSHPFormat::Trace(const CPlainString& text) { log_.Line(text.View()); }

bool CSHPFormat::CopyThroughHooks(const std::string& from, const std::string& to) {
  SAFile in = hooks_.FOpen(from.c_str(), "rb");
  if (!in) return false;
  SAFile out = hooks_.FOpen(to.c_str(), "wb");
  if (!out) {
    hooks_.FClose(in);
    return false;
  }
  char buf[8192];
  bool ok = true;
  for (;;) {
    const SAOffset n = hooks_.FRead(buf, 1, sizeof buf, in);
    if (n == 0) break;
    if (hooks_.FWrite(buf, 1, n, out) != n) {
      ok = false;
      break;
    }
  }
  hooks_.FClose(in);
  if (hooks_.FClose(out) != 0) ok = false;
  return ok;
}

bool CSHPFormat::OpenSourceTable(const std::string& source, DBFHandle* table) {
  // Read only: the input set is never written.
  *table = DBFOpenLL(source.c_str(), "rb", &hooks_);
  if (*table) return true;
  // No table is no failure; a table that is there but cannot be read is.
  const std::string stem = StemOf(source);
  for (const char* ext : {".dbf", ".DBF"}) {
    SAFile f = hooks_.FOpen((stem + ext).c_str(), "rb");
    if (f) {
      hooks_.FClose(f);
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpTableCannotRead, settings.english), (stem + ext).c_str());
      return Fail(message);
    }
  }
  return true;
}

void CSHPFormat::TransformHeight(DBFHandle table, int record, int fieldIndex, double x, double y) {
  const FieldSpan& field = fields_[static_cast<std::size_t>(fieldIndex)];
  if (DBFIsAttributeNULL(table, record, fieldIndex)) return;
  char* raw = record_.data() + field.offset;
  std::string_view text(raw, static_cast<std::size_t>(field.width));
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\0')) text.remove_suffix(1);
  if (text.empty()) return;

  char value[400];
  std::size_t length = 0;
  bool ok = false;
  double h = 0;
  if (kx::StartsWithDigit(text) && kx::WholeFinite(text, &h)) {
    const double heightIn = h;
    const int rc = pointFunc_ ? pointFunc_(&x, &y, &h, pointData_) : 0;
    if (rc == 0 && std::isfinite(h)) {
      length = FormatHeight(h, field.type, field.width, field.decimals, value);
      ok = length > 0;
      if (ok)
        summary_.CountHeight(heightIn, h);
      else
        ++summary_.heightsNotConverted, summary_.List(PointWhy::HeightNotConverted);
    } else {
      // The mark of a failed height, where it fits. Its vertex failed too
      // and is listed.
      length = FormatHeight(-9999, field.type, field.width, field.decimals, value);
      ++summary_.heightsNotConverted;
    }
  } else if (summary_.heightsAsked) {
    // Not wholly a number (n/a, 12.5x): kept as it stands, not converted.
    ++summary_.heightsNotConverted;
    summary_.List(PointWhy::HeightNotConverted);
  }
  if (!ok) {
    ++result_.failedHeights;
    kx::LineBuffer line;
    line << kx::Text(kx::TextId::ShpErrorInShape, settings.english) << record
         << kx::Text(kx::TextId::ShpHeightPart, settings.english) << text;
    log_.Line(line.View());
  }
  if (length > 0) PutPadded(raw, field.width, field.type, value, length);
}

namespace {

// Closes the program log when a run ends, so that its lines are on disk.
struct LogCloser {
  kx::TraceLog& log;
  ~LogCloser() { log.Close(); }
};

}  // namespace

bool CSHPFormat::MoveVertex(double* x, double* y, double* z, bool hasZ) {
  // A Z that is no finite number stays as it is; the position moves with no
  // height, as one of a shape without Z does.
  const double heightIn = hasZ ? *z : kNoHeight;
  const bool finiteZ = hasZ && std::isfinite(*z);
  double h = heightIn;
  const int rc = pointFunc_ ? pointFunc_(x, y, &h, pointData_) : 0;
  if (rc != 0 || !std::isfinite(*x) || !std::isfinite(*y) || (finiteZ && !std::isfinite(h))) {
    summary_.CountFailure(rc != 0 ? WhyOfResult(rc) : PointWhy::StepFailed);
    return false;
  }
  ++summary_.pointsTransformed;
  summary_.CountHeight(heightIn, h);
  if (finiteZ) *z = h;
  return true;
}

bool CSHPFormat::ReadPatchMeasures(SHPHandle in, int record, int parts, int vertices) {
  measures_.clear();
  if (record < 0 || record >= in->nRecords || vertices <= 0 || parts < 0) return false;
  // Type, box, counts, part starts and types, X and Y, Z range and Z; then
  // the M range and the M values, when the record holds them.
  const unsigned long long before =
      60ULL + 8ULL * static_cast<unsigned>(parts) + 24ULL * static_cast<unsigned>(vertices);
  const unsigned long long need = before + 16 + 8ULL * static_cast<unsigned>(vertices);
  if (in->panRecSize[record] < need) return false;
  const SAOffset at = static_cast<SAOffset>(in->panRecOffset[record]) + 8 + static_cast<SAOffset>(before) + 16;
  measures_.resize(static_cast<std::size_t>(vertices));
  if (in->sHooks.FSeek(in->fpSHP, at, SEEK_SET) != 0 ||
      in->sHooks.FRead(measures_.data(), 8, static_cast<SAOffset>(vertices), in->fpSHP) !=
          static_cast<SAOffset>(vertices)) {
    measures_.clear();
    return false;
  }
  // Little-endian in the file.
  for (double& m : measures_) {
    unsigned char b[8];
    std::memcpy(b, &m, 8);
    unsigned long long v = 0;
    for (int k = 7; k >= 0; --k) v = (v << 8) | b[k];
    std::memcpy(&m, &v, 8);
  }
  return true;
}

bool CSHPFormat::AppendPatchMeasures(SHPHandle out, int record) {
  if (measures_.empty() || record < 0 || record >= out->nRecords) return true;
  // Shapelib wrote the record last, without measures: they follow it.
  const unsigned long long end =
      static_cast<unsigned long long>(out->panRecOffset[record]) + 8 + out->panRecSize[record];
  if (end != out->nFileSize) return false;
  double lo = 0, hi = 0;
  bool any = false;
  for (double m : measures_) {
    if (!(m > -1e38)) continue;  // "no data"
    lo = any ? std::min(lo, m) : m;
    hi = any ? std::max(hi, m) : m;
    any = true;
  }
  std::string& bytes = patchBytes_;
  bytes.clear();
  auto put = [&bytes](double value) {
    unsigned long long v = 0;
    std::memcpy(&v, &value, 8);
    for (int k = 0; k < 8; ++k) bytes.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
  };
  put(lo);
  put(hi);
  for (double m : measures_) put(m);
  const unsigned long long size = out->panRecSize[record] + bytes.size();
  if (out->nFileSize + bytes.size() > 0x7FFFFFFFULL || size / 2 > 0x7FFFFFFFULL) return false;
  if (out->sHooks.FSeek(out->fpSHP, static_cast<SAOffset>(end), SEEK_SET) != 0 ||
      out->sHooks.FWrite(bytes.data(), 1, static_cast<SAOffset>(bytes.size()), out->fpSHP) !=
          static_cast<SAOffset>(bytes.size()))
    return false;
  // The record's content length, in 16-bit words, big-endian.
  const unsigned words = static_cast<unsigned>(size / 2);
  const unsigned char length[4] = {static_cast<unsigned char>(words >> 24), static_cast<unsigned char>(words >> 16),
                                   static_cast<unsigned char>(words >> 8), static_cast<unsigned char>(words)};
  if (out->sHooks.FSeek(out->fpSHP, static_cast<SAOffset>(out->panRecOffset[record]) + 4, SEEK_SET) != 0 ||
      out->sHooks.FWrite(const_cast<unsigned char*>(length), 1, 4, out->fpSHP) != 4)
    return false;
  out->panRecSize[record] = static_cast<unsigned>(size);
  out->nFileSize = static_cast<unsigned>(out->nFileSize + bytes.size());
  if (any) {
    measureMin_ = measuresSeen_ ? std::min(measureMin_, lo) : lo;
    measureMax_ = measuresSeen_ ? std::max(measureMax_, hi) : hi;
    measuresSeen_ = true;
  }
  return true;
}

void CSHPFormat::BeginRun() {
  log_.SetTarget(settings.logging, settings.logFile);
  summary_.Reset();
  summary_.heightsAsked = settings.heightsAsked;
  measures_.clear();
  measuresSeen_ = false;
  measureMin_ = measureMax_ = 0;
  result_.failedVertices = 0;
  result_.failedHeights = 0;
  result_.failedShapes = 0;
  result_.failedShapeLines = "";
  result_.heightFieldUsed = false;
  result_.errorText = "";
}

bool CSHPFormat::TransformFile(const CPlainString& source, const CPlainString& target, CPlainString heightField) {
  return TransformFile(kx::PathFromText(source.View()), kx::PathFromText(target.View()), std::move(heightField));
}

bool CSHPFormat::TransformFile(const fs::path& sourcePath, const fs::path& targetPath, CPlainString heightField) {
  BeginRun();
  const LogCloser closer{log_};
  libraryMessages_.clear();

  // The names as the messages and the log show them.
  const CPlainString source(kx::TextFromPath(sourcePath));
  const CPlainString target(kx::TextFromPath(targetPath));
  // Members of the new set, named like the target's .shp.
  const std::string ext = targetPath.extension().string();
  const bool upper = ext == ".SHP";
  fs::path stem = targetPath;
  if (!ext.empty()) stem.replace_extension();
  const char* exts[4] = {upper ? ".SHX" : ".shx", upper ? ".DBF" : ".dbf", upper ? ".CPG" : ".cpg",
                         upper ? ".SHP" : ".shp"};
  fs::path members[4];
  for (int i = 0; i < 4; ++i) members[i] = fs::path(stem.string() + exts[i]);

  std::error_code ec;
  if (fs::exists(members[3], ec) && fs::equivalent(sourcePath, members[3], ec)) {
    return Fail(kx::Text(kx::TextId::ShpOutputIsInput, settings.english));
  }
  kx::AtomicFile placeholder;  // reserves a unique temporary stem beside the target
  if (!placeholder.Create(members[3])) {
    CPlainString message;
    message.Format(kx::Text(kx::TextId::ShpOutputCannotCreate, settings.english), target.c_str());
    return Fail(message);
  }
  // The members' temporary names keep the placeholder's whole name as their
  // stem, so that one left by a killed run is known as this target's.
  const std::string tempStem = placeholder.TempPath().string();
  const char* tempExts[4] = {".shx", ".dbf", ".cpg", ".shp"};
  fs::path temps[4];
  bool handedOver[4] = {};
  for (int i = 0; i < 4; ++i) temps[i] = fs::path(tempStem + tempExts[i]);
  auto removeTemps = [&] {
    for (int i = 0; i < 4; ++i)
      if (!handedOver[i]) kx::RemoveFile(temps[i]);
  };

  bool ok = Run(sourcePath, temps[3], target, heightField);
  libraryMessages_.clear();
  if (ok) {
    // The .shp goes last, so a set under the target's name is whole.
    int done = 0;
    for (; done < 4 && ok; ++done) {
      if (kx::FileExists(temps[done])) {
        handedOver[done] = kx::ReplaceFile(temps[done], members[done], &ec);
        if (!handedOver[done]) ok = false;
      } else if (done < 3) {
        // A member the new set does not have must not stay from an older one.
        if (!kx::RemoveReplacedFile(members[done])) ok = false;
      }
    }
    if (!ok) {
      for (int i = 0; i < done; ++i) kx::RemoveFile(members[i]);
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpOutputCannotWrite, settings.english), target.c_str());
      Fail(message);
    }
  }
  removeTemps();
  placeholder.Discard();
  return ok;
}

bool CSHPFormat::TransformSet(const CPlainString& source, const CPlainString& target, const CPlainString& heightField) {
  BeginRun();
  const LogCloser closer{log_};
  return Run(kx::PathFromText(source.View()), kx::PathFromText(target.View()), target, heightField);
}

// Complexity: the whole run over the open shape and table handles with one
// cleanup; splitting would pass the handles around, and its per-point loop is measured.
bool CSHPFormat::Run(const fs::path& sourcePath, const fs::path& targetPath, const CPlainString& shownTarget,
                     const CPlainString& heightField) {
  LibraryMessageScope messages(&libraryMessages_);
  result_.noTableNote = "";
  // The files by their own names; the source's text is for messages only.
  const std::string src = sourcePath.string();
  const std::string dst = targetPath.string();
  const CPlainString source(kx::TextFromPath(sourcePath));

  SHPHandle in = SHPOpenLL(src.c_str(), "rb", &hooks_);
  if (!in) {
    CPlainString message;
    message.Format(kx::Text(kx::TextId::ShpCannotOpen, settings.english), source.c_str());
    return Fail(message);
  }
  int count = 0, fileType = 0;
  double boundsMin[4], boundsMax[4];
  SHPGetInfo(in, &count, &fileType, boundsMin, boundsMax);

  DBFHandle inTable = nullptr;
  DBFHandle outTable = nullptr;
  SHPHandle out = nullptr;
  bool copyTableFile = false;
  int heightIndex = -1;
  auto closeAll = [&] {
    if (out) SHPClose(out);
    if (outTable) DBFClose(outTable);
    if (inTable) DBFClose(inTable);
    SHPClose(in);
    out = nullptr;
    outTable = inTable = nullptr;
  };
  auto failWith = [&](const CPlainString& message) {
    closeAll();
    return Fail(message);
  };

  if (!OpenSourceTable(src, &inTable)) {
    SHPClose(in);
    return false;
  }
  if (!inTable) {
    // Said in the run's summary: the output set gets no table either.
    // Names as the program shows them (code page 1251).
    const std::string shown(shownTarget.View());
    const auto nameOf = [](const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); };
    result_.noTableNote.Format(kx::Text(kx::TextId::ShpNoTable, settings.english),
                               (StemOf(std::string(source.View())) + ".dbf").c_str(), nameOf(shown).c_str(),
                               nameOf(StemOf(shown) + ".shx").c_str());
  }
  fields_.clear();
  if (inTable) {
    const int records = DBFGetRecordCount(inTable);
    if (records != count) {
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpTableRecords, settings.english), source.c_str(), records, count);
      return failWith(message);
    }
    CPlainString heightName = heightField;
    if (StartsWithNumber(heightName)) {
      heightIndex = kx::TextToInt(heightName.View());
      heightName = "";
    }
    const int fieldCount = DBFGetFieldCount(inTable);
    if (fieldCount <= 0) {
      // A table without fields is copied as it stands.
      DBFClose(inTable);
      inTable = nullptr;
      copyTableFile = true;
    } else {
      int offset = 1;
      fields_.resize(static_cast<std::size_t>(fieldCount));
      for (int j = 0; j < fieldCount; ++j) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        FieldSpan& f = fields_[static_cast<std::size_t>(j)];
        f.type = DBFGetFieldInfo(inTable, j, name, &f.width, &f.decimals);
        f.offset = offset;
        offset += f.width;
        if (!heightName.IsEmpty() && heightName.CompareNoCase(name) == 0) heightIndex = j;
      }
      if (offset > inTable->nRecordLength || offset > 65535) {
        CPlainString message;
        message.Format(kx::Text(kx::TextId::ShpTableCannotRead, settings.english), source.c_str());
        return failWith(message);
      }
      record_.assign(static_cast<std::size_t>(offset), ' ');
      // The new table keeps the source's language driver; its .cpg is copied
      // after the run.
      CPlainString codePage;
      if (inTable->iLanguageDriver > 0) codePage.Format("LDID/%d", inTable->iLanguageDriver);
      outTable = DBFCreateLL(dst.c_str(), codePage.IsEmpty() ? nullptr : codePage.c_str(), &hooks_);
      bool created = outTable != nullptr;
      for (int j = 0; created && j < fieldCount; ++j) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, dec = 0;
        DBFGetFieldInfo(inTable, j, name, &width, &dec);
        created = DBFAddNativeFieldType(outTable, name, DBFGetNativeFieldType(inTable, j), width, dec) == j;
      }
      if (!created) {
        CPlainString message;
        message.Format(kx::Text(kx::TextId::ShpOutputCannotCreate, settings.english), shownTarget.c_str());
        return failWith(message);
      }
      if (heightIndex >= 0 && heightIndex < fieldCount) {
        const DBFFieldType t = fields_[static_cast<std::size_t>(heightIndex)].type;
        result_.heightFieldUsed = t == FTString || t == FTInteger || t == FTDouble;
      }
    }
  }

  if (fileType != SHPT_NULL && !KnownType(fileType)) {
    CPlainString message;
    message.Format(kx::Text(kx::TextId::ShpUnknownType, settings.english), source.c_str(), fileType);
    return failWith(message);
  }
  out = SHPCreateLL(dst.c_str(), fileType, &hooks_);
  if (!out) {
    CPlainString message;
    message.Format(kx::Text(kx::TextId::ShpOutputCannotCreate, settings.english), shownTarget.c_str());
    return failWith(message);
  }

  status_.CallBegin(0, count);
  status_.CallStep(0);
  CPlainString text;
  text.Format(kx::Text(kx::TextId::FmtTransformFile, settings.english), source.c_str());
  status_.CallSetText(text);
  text.Format(kx::Text(kx::TextId::FmtTransformFileInFile, settings.english), source.c_str(), shownTarget.c_str());
  Trace(text);

  for (int i = 0; i < count; ++i) {
    if (result_.failedVertices > 10) break;
    SHPObject* shape = SHPReadObject(in, i);
    if (!shape) {
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpShapeCannotRead, settings.english), i);
      return failWith(message);
    }
    if (shape->nSHPType != SHPT_NULL && shape->nSHPType != fileType) {
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpShapeType, settings.english), i, SHPTypeName(shape->nSHPType),
                     SHPTypeName(fileType));
      SHPDestroyObject(shape);
      return failWith(message);
    }
    if (!CanWrite(*shape, fileType)) {
      // A null shape keeps the shapes in step with the table's records.
      SHPDestroyObject(shape);
      shape = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
      ++result_.failedShapes;
      // Its vertices are lost with it: one failed point, listed.
      summary_.place.AtRecord(i + 1);
      summary_.CountFailure(PointWhy::CannotBeMoved);
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpShapeCannotWrite, settings.english), i);
      Trace(message);
      if (result_.failedShapes <= 100) {
        result_.failedShapeLines.Append("\n");
        result_.failedShapeLines.Append(message);
      }
    }
    const bool hasVertex = shape->nVertices > 0 && shape->padfX && shape->padfY;
    const double firstX = hasVertex ? shape->padfX[0] : 0;
    const double firstY = hasVertex ? shape->padfY[0] : 0;
    const bool hasZ = shape->padfZ && (fileType == SHPT_POINTZ || fileType == SHPT_ARCZ || fileType == SHPT_POLYGONZ ||
                                       fileType == SHPT_MULTIPOINTZ || fileType == SHPT_MULTIPATCH);
    measures_.clear();
    if (fileType == SHPT_MULTIPATCH && shape->nSHPType == SHPT_MULTIPATCH)
      ReadPatchMeasures(in, i, shape->nParts, shape->nVertices);
    summary_.place.AtRecord(i + 1);
    for (int j = 0; hasVertex && j < shape->nVertices; ++j) {
      double zero = 0;
      double* z = shape->padfZ ? &shape->padfZ[j] : &zero;
      if (MoveVertex(&shape->padfX[j], &shape->padfY[j], z, hasZ)) continue;
      // A rejected vertex repeats the one before it (-1 for the first).
      ++result_.failedVertices;
      shape->padfX[j] = j > 0 ? shape->padfX[j - 1] : -1;
      shape->padfY[j] = j > 0 ? shape->padfY[j - 1] : -1;
      *z = j > 0 ? (shape->padfZ ? shape->padfZ[j - 1] : 0) : -1;
      kx::LineBuffer line;
      line << kx::Text(kx::TextId::ShpErrorInShape, settings.english) << i
           << kx::Text(kx::TextId::ShpVertexPart, settings.english) << j;
      log_.Line(line.View());
    }
    SHPComputeExtents(shape);
    SHPRewindObject(out, shape);
    int written = SHPWriteObject(out, -1, shape);
    SHPDestroyObject(shape);
    if (written >= 0 && !AppendPatchMeasures(out, written)) written = -1;
    if (written < 0) {
      CPlainString message;
      message.Format(kx::Text(kx::TextId::ShpShapeCannotWrite, settings.english), i);
      return failWith(message);
    }

    if (inTable) {
      const char* tuple = DBFReadTuple(inTable, i);
      if (!tuple) {
        CPlainString message;
        message.Format(kx::Text(kx::TextId::ShpRecordCannotRead, settings.english), i);
        return failWith(message);
      }
      std::memcpy(record_.data(), tuple, record_.size());
      if (result_.heightFieldUsed && hasVertex) TransformHeight(inTable, i, heightIndex, firstX, firstY);
      if (!DBFWriteTuple(outTable, i, record_.data())) {
        CPlainString message;
        message.Format(kx::Text(kx::TextId::ShpRecordCannotWrite, settings.english), i);
        return failWith(message);
      }
    }
    if ((i + 1) % 10 == 0) status_.CallStep(i + 1);
  }
  if (measuresSeen_) {
    // The header's M range, of the measures written.
    out->adBoundsMin[3] = measureMin_;
    out->adBoundsMax[3] = measureMax_;
  }
  closeAll();

  if (result_.failedVertices > 10) {
    // Also when the last shape brought the count over the limit.
    return Fail(kx::Text(kx::TextId::ShpTooManyFailed, settings.english));
  }
  const std::string srcStem = StemOf(src);
  const std::string dstStem = StemOf(dst);
  if (copyTableFile) {
    if (!CopyThroughHooks(srcStem + ".dbf", dstStem + ".dbf")) CopyThroughHooks(srcStem + ".DBF", dstStem + ".dbf");
  }
  if (copyTableFile || !fields_.empty()) {
    if (!CopyThroughHooks(srcStem + ".cpg", dstStem + ".cpg")) CopyThroughHooks(srcStem + ".CPG", dstStem + ".cpg");
  }
  return true;
}
