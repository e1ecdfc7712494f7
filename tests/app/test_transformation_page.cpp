// The form view and its transformation page with fake choosers and prompts:
// choosing files, naming outputs, removing rows, the options command, real
// file runs through the engine, the refusals that keep inputs safe, check
// marks and log cells, map sheets and the swap check reaching their rows,
// every label's text, whole file names, and the window that stays alive but
// closed to input while a run paints it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <shapefil.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CallbackDriver.h"
#include "PageFixture.h"
#include "app/FileChoosers.h"
#include "app/MainFrame.h"
#include "app/Options.h"
#include "app/OrbiqView.h"
#include "app/TransformationPage.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "controls/ColorListPainter.h"
#include "controls/DialogResult.h"
#include "controls/ExtendedColorListCtrl.h"
#include "controls/InPlaceEditors.h"
#include "controls/QtText.h"
#include "engine/HeightGrid.h"
#include "engine/Types.h"
#include "formats/FieldFormat.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"

namespace fs = std::filesystem;

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }
std::string U(const CPlainString& s) { return kx::Cp1251ToUtf8(s.View()); }
std::string B(const char8_t* s) { return reinterpret_cast<const char*>(s); }
QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

// ETRS89 geographic degrees to ETRS89 UTM 35: the PROJ table's case 1.
void ChooseUtm35(TransformSettings& s) { kxtest::EtrsDegreesToUtm35(s, CS_ETRS89); }

class PageTest : public kxtest::PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    app.Engine->SetLogFile(CPlainString(kx::TextFromPath(work / "LogFile.txt")));
    app.folder_suffix = 0;
  }

  // The frame and its view with the output folder mode start-up read.
  void Open(int folderMode = 0) {
    app.folder_suffix = folderMode;
    PageFixture::Open();
  }
  CExtendedColorListCtrl* Grid() const { return Page()->FileGrid(); }
  // A cell as the grid shows it.
  std::string Cell(int row, int column) const {
    return Grid()->GetList()->GetItemDisplayText(row, column).toStdString();
  }
  // The middle of the first row's cell in `column`, in the grid's viewport.
  QPoint FirstRowCell(int column) const {
    const CColorListCtrl* list = Grid()->GetList();
    return QPoint(list->ColumnLeft(column) + list->GetColumnWidth(column) / 2, list->RowHeight() / 2);
  }
  // Opens the editor of the first row's output cell as a user does: a click, then a double click.
  void OpenOutputEditor() const {
    QApplication::setActiveWindow(frame.get());
    QWidget* viewport = Grid()->GetList()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, FirstRowCell(1));
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, FirstRowCell(1));
  }
  // Types the output of a row into its grid cell as a user does: the cell's
  // editor opened by a click and a double click, the name, Enter.
  void TypeOutput(int row, const fs::path& output) const {
    QApplication::setActiveWindow(frame.get());
    CColorListCtrl* list = Grid()->GetList();
    const QPoint cell = FirstRowCell(1) + QPoint(0, row * list->RowHeight());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_NE(list->GetTextEditor(), nullptr);
    list->GetTextEditor()->setText(QString::fromStdString(output.string()));
    QTest::keyClick(list->GetTextEditor(), Qt::Key_Return);
    ASSERT_EQ(Cell(row, 1), output.string());
  }
  // Selects exactly these rows of the file grid, whatever keys the last test left pressed.
  void SelectRows(std::initializer_list<int> rows) const {
    QItemSelectionModel* selection = Grid()->GetList()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
      selection->select(Grid()->GetList()->model()->index(row, 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  // "Browse..." answered with the paths and the filter position.
  void Browse(const std::vector<fs::path>& paths, int filterIndex) {
    prompts.chooseInputFiles = [=, this](QWidget*, InputFilesRequest& r) {
      ++browseCalls;
      r.filterIndex = filterIndex;
      for (const fs::path& p : paths) r.paths << Q(p);
      return true;
    };
    Page()->BrowseButton()->click();
  }

  fs::path Fixture(const std::string& name, const std::string& bytes) {
    kxtest::WriteBytes(dir / name, bytes);
    return dir / name;
  }

  int browseCalls = 0;
};

// The point text of the PROJ case: "P<i> lat lon h".
std::string PointText(const std::vector<std::vector<double>>& rows) {
  std::string text;
  char line[128];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::snprintf(line, sizeof line, "P%zu %.10f %.10f %.3f\r\n", i, rows[i][0], rows[i][1], rows[i][2]);
    text += line;
  }
  return text;
}

// ---- choosing files ----

// The page emptied the clipboard when it started.
TEST_F(PageTest, StartsWithEmptyGridsAndTheTransformButtonsDisabled) {
  // What the user copied elsewhere stays on the clipboard.
  QGuiApplication::clipboard()->setText(QStringLiteral("copied elsewhere"));
  Open();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("copied elsewhere"));
  EXPECT_EQ(view->Sheet()->count(), 1);
  EXPECT_EQ(view->Sheet()->tabText(0), "Transformation");
  EXPECT_EQ(Page()->SettingsGrid()->GetItemCount(), 0);
  EXPECT_EQ(Grid()->GetItemCount(), 0);
  EXPECT_FALSE(Page()->TransformButton()->isEnabled());
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  EXPECT_FALSE(Page()->OutputFileButton()->isEnabled());
  EXPECT_FALSE(Page()->RemoveButton()->isEnabled());
  EXPECT_FALSE(Page()->FileFormatButton()->isEnabled());
  EXPECT_EQ(S(view->Core().Settings().target.ellipsoid), "Krasovsky 1942");
  EXPECT_EQ(view->Core().ProgramLog().on, true);
  EXPECT_TRUE(kxtest::CutLabels(frame.get()).isEmpty()) << kxtest::CutLabels(frame.get()).join("\n").toStdString();
}

TEST_F(PageTest, BrowseAddsRowsWithTheirOutputNames) {
  Open();
  const fs::path a = Fixture("a.txt", "P1 42 24 0\r\n"), b = Fixture("b.txt", "P2 42 24 0\r\n");
  Browse({a, b}, 1);
  ASSERT_EQ(Grid()->GetItemCount(), 2);
  EXPECT_EQ(Cell(0, 0), a.string());
  EXPECT_EQ(Cell(0, 1), (dir / "a_tr.txt").string());
  EXPECT_EQ(Cell(1, 1), (dir / "b_tr.txt").string());
  EXPECT_EQ(Page()->InputFormat(), FF_ASCII);
  EXPECT_EQ(view->Core().Choice().outputFormat, FF_ASCII);
  EXPECT_EQ(view->Core().Rows().Size(), 2u);
  EXPECT_EQ(view->Core().Folders().output.string(), dir.path().string());
  EXPECT_TRUE(Page()->FileFormatButton()->isEnabled());
  EXPECT_TRUE(Page()->NomenclatureCheck()->isEnabled());
  EXPECT_FALSE(Page()->TransformButton()->isEnabled());  // no settings yet

  // A second choice replaces the first; the DXF entry is the fifth.
  const fs::path d = Fixture("d.dxf", "");
  Browse({d}, 5);
  ASSERT_EQ(Grid()->GetItemCount(), 1);
  EXPECT_EQ(Page()->InputFormat(), FF_DXF);
  EXPECT_EQ(view->Core().DxfTextFlag(), 1);
  EXPECT_EQ(view->Core().Rows().Size(), 1u);
  EXPECT_FALSE(Page()->FileFormatButton()->isEnabled());
  EXPECT_FALSE(Page()->NomenclatureCheck()->isEnabled());

  // The next dialog starts on the DXF entry.
  int offered = 0;
  prompts.chooseInputFiles = [&](QWidget*, InputFilesRequest& r) {
    offered = r.filterIndex;
    return false;
  };
  Page()->BrowseButton()->click();
  EXPECT_EQ(offered, 5);
  EXPECT_EQ(Grid()->GetItemCount(), 1);  // cancel changes nothing
}

// The grid shows the page's file list: after each change its cells are the
// rows' names, and the view's chosen files are the rows' inputs.
TEST_F(PageTest, TheGridShowsTheRowsOfItsList) {
  Open();
  const fs::path a = Fixture("a.txt", "x"), b = Fixture("b.txt", "x"), c = Fixture("c.txt", "x");
  auto shown = [&](const char* step) {
    SCOPED_TRACE(step);
    const FileList& rows = Page()->Rows();
    ASSERT_EQ(static_cast<std::size_t>(Grid()->GetItemCount()), rows.Size());
    // The view's chosen files are the page's rows: one list.
    ASSERT_EQ(&view->Core().Rows(), &rows);
    for (std::size_t r = 0; r < rows.Size(); ++r) {
      EXPECT_EQ(Cell(static_cast<int>(r), 0), rows[r].InputPath.string());
      EXPECT_EQ(Cell(static_cast<int>(r), 1), rows[r].OutputPath.string());
    }
  };
  Browse({a, b, c}, 1);
  shown("chosen");
  SelectRows({1});
  Page()->RemoveButton()->click();
  ASSERT_EQ(Page()->Rows().Size(), 2u);
  EXPECT_EQ(Page()->Rows()[1].InputPath, c);
  shown("the middle row removed");
  TypeOutput(1, dir / "typed.txt");
  EXPECT_EQ(Page()->Rows()[1].OutputPath, dir / "typed.txt");
  shown("an output typed");
  Page()->ClearRows();
  EXPECT_TRUE(Page()->Rows().Empty());
  EXPECT_EQ(Grid()->GetItemCount(), 0);
}

// A cancelled or refused folder choice still added rows; the refusal said
// no reason.
TEST_F(PageTest, FolderModesCancelledFolderAndRefusedFolderAddNothing) {
  Open(1);
  const fs::path a = Fixture("a.txt", "x"), b = Fixture("b.txt", "x");
  fs::create_directories(dir / "out");

  // The folder chooser cancelled: no outputs in a folder nobody chose.
  prompts.chooseOutputFolder = [](QWidget*, QString&, int) { return false; };
  Browse({a}, 1);
  EXPECT_EQ(Grid()->GetItemCount(), 0);
  EXPECT_TRUE(view->Core().Rows().Empty());

  // The inputs' own folder as the output folder: refused, nothing stays.
  prompts.chooseOutputFolder = [&](QWidget*, QString& folder, int) {
    folder = Q(dir.path());
    return true;
  };
  Browse({a, b}, 1);
  EXPECT_EQ(Grid()->GetItemCount(), 0);
  EXPECT_TRUE(view->Core().Rows().Empty());
  ASSERT_EQ(prompts.messages.size(), 1u);
  // The refusal says why, naming the folder.
  EXPECT_EQ(prompts.messages[0], "The chosen output folder " + dir.path().string() +
                                     " is the folder of the input files: choose another folder.");
  EXPECT_TRUE(view->Core().Folders().output.empty());

  // Another folder: only the new choice is listed, with the suffix.
  prompts.chooseOutputFolder = [&](QWidget*, QString& folder, int) {
    folder = Q(dir / "out");
    return true;
  };
  Browse({b}, 1);
  ASSERT_EQ(Grid()->GetItemCount(), 1);
  ASSERT_EQ(view->Core().Rows().Size(), 1u);
  EXPECT_EQ(Cell(0, 0), b.string());
  EXPECT_EQ(Cell(0, 1), (dir / "out/b_tr.txt").string());
}

// ---- output names and removal ----

// Output file accepted a row's input as its output.
// The grids' colour and folder cells choose through the view's dialog
// service, in the view's language, also after either changed.
TEST_F(PageTest, GridCellsChooseThroughTheViewsDialogsInItsLanguage) {
  Open();
  Browse({Fixture("a.txt", "P1 42 24 0\r\n")}, 1);
  ASSERT_EQ(Grid()->GetItemCount(), 1);
  std::vector<int> languages;
  prompts.browseForFolder = [&](CGetFolderDlg& dlg, CPlainString&, QWidget*) {
    languages.push_back(dlg.m_language);
    return false;  // cancelled
  };
  auto openFolderCell = [&] {
    Grid()->SetCellKind(0, 1, CLK_FOLDER);
    OpenOutputEditor();
  };
  openFolderCell();
  app.engbul = 0;
  view->RefreshLanguage();
  openFolderCell();
  app.engbul = 1;
  view->RefreshLanguage();
  EXPECT_EQ(languages, (std::vector<int>{1, 0}));

  kxtest::ScriptedDialogs other;
  int otherCalls = 0;
  other.browseForFolder = [&](CGetFolderDlg&, CPlainString&, QWidget*) { return ++otherCalls, false; };
  view->SetDialogs(&other);
  openFolderCell();
  view->SetDialogs(&prompts);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(languages.size(), 2u);
}

TEST_F(PageTest, OutputFileRefusesTheInputAndAsksBeforeReplacing) {
  Open();
  Page()->OnOutputFile();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Select file!");

  const fs::path in = Fixture("pts.dxf", ""), taken = Fixture("taken.dxf", "keep");
  Browse({in}, 5);
  // Answers in turn: the input itself in other letters, an existing file
  // (No), then a new name given with another extension.
  std::deque<QString> answers = {Q(dir / "PTS.DXF"), Q(taken), Q(dir / "new.txt")};
  std::vector<QString> offered;
  prompts.chooseOutputFile = [&](QWidget*, OutputFileRequest& r) {
    offered.push_back(r.path);
    EXPECT_EQ(S(r.filter), "DXF Files (*.dxf)|*.dxf||");
    if (answers.empty()) return false;
    r.path = answers.front();
    answers.pop_front();
    return true;
  };
  std::vector<std::string> questions;
  prompts.askAttention = [&](QWidget*, const CPlainString& q, int) {
    questions.push_back(U(q));
    return false;
  };
  prompts.messages.clear();
  prompts.captions.clear();
  Page()->OnOutputFile();
  ASSERT_EQ(offered.size(), 3u);
  EXPECT_EQ(offered[0], Q(dir / "pts_tr.dxf"));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Specify a different output filename!");
  EXPECT_EQ(prompts.captions[0], "Attention");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Do you want to replace existing file\ntaken.dxf?");
  EXPECT_EQ(Cell(0, 1), (dir / "new.dxf").string());
  EXPECT_EQ(Page()->RowRecord(0)->OutputPath.string(), (dir / "new.dxf").string());
  EXPECT_EQ(kxtest::ReadBytes(taken), "keep");
}

// Names with letters the code page lacks stay whole from the dialogs to the
// files: "Müller-Ψ.txt" once became "M?ller-?.txt" on the way and could not
// be read. The grid shows them, the row holds them, the run writes the output
// under its whole name, and "Output file..." and a typed output keep them.
TEST_F(PageTest, FileNamesOutsideTheCodePageStayWhole) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);
  ASSERT_FALSE(rows.empty());
  const fs::path in = Fixture("Müller-Ψ.txt", PointText(rows));
  Browse({in}, 1);
  ASSERT_EQ(Grid()->GetItemCount(), 1);
  EXPECT_EQ(Page()->RowRecord(0)->InputPath, in);
  EXPECT_EQ(Cell(0, 0), in.string());
  EXPECT_EQ(Cell(0, 1), (dir / "Müller-Ψ_tr.txt").string());
  Page()->OnTransform();
  EXPECT_EQ(PromptText(), "Transformation complete");
  EXPECT_EQ(kxtest::TabRows(kxtest::ReadBytes(dir / "Müller-Ψ_tr.txt")).size(), rows.size());

  // The save dialog starts on the whole name; an existing file is named whole.
  const fs::path taken = Fixture("Ψ-taken.txt", "keep");
  std::vector<QString> offered;
  prompts.chooseOutputFile = [&](QWidget*, OutputFileRequest& r) {
    offered.push_back(r.path);
    r.path = Q(taken);
    return true;
  };
  prompts.askAttention = [](QWidget*, const CPlainString&, int) { return true; };
  Page()->OnOutputFile();
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], Q(dir / "Müller-Ψ_tr.txt"));
  ASSERT_EQ(prompts.attentionTexts.size(), 1u);
  EXPECT_EQ(prompts.attentionTexts[0], "Do you want to replace existing file\nΨ-taken.txt?");
  EXPECT_EQ(Page()->RowRecord(0)->OutputPath, taken);
  EXPECT_EQ(Cell(0, 1), taken.string());

  // A name typed into the output cell.
  TypeOutput(0, dir / "Ωmega.txt");
  EXPECT_EQ(Page()->RowRecord(0)->OutputPath, dir / "Ωmega.txt");
}

TEST_F(PageTest, RemoveTakesTheSelectedRowsAndTheLastRowResetsTheChoice) {
  Open();
  const fs::path a = Fixture("a.txt", "x"), b = Fixture("b.txt", "x"), c = Fixture("c.txt", "x");
  Browse({a, b, c}, 1);
  app.UseDefinedFormat = 1;
  app.DefinedFieldFormat.defined = 1;
  SelectRows({1});
  Page()->UpdateRowButtons();
  EXPECT_TRUE(Page()->RemoveButton()->isEnabled());
  EXPECT_TRUE(Page()->OutputFileButton()->isEnabled());
  Page()->RemoveButton()->click();
  ASSERT_EQ(Grid()->GetItemCount(), 2);
  EXPECT_EQ(Cell(1, 0), c.string());
  ASSERT_EQ(view->Core().Rows().Size(), 2u);
  EXPECT_EQ(view->Core().Rows()[1].InputPath.string(), c.string());
  EXPECT_FALSE(Page()->RemoveButton()->isEnabled());
  EXPECT_EQ(Page()->InputFormat(), FF_ASCII);

  SelectRows({0, 1});
  Page()->OnRemove();
  EXPECT_EQ(Grid()->GetItemCount(), 0);
  EXPECT_TRUE(view->Core().Rows().Empty());
  EXPECT_EQ(Page()->InputFormat(), -1);
  EXPECT_EQ(app.DefinedFieldFormat.defined, 0);
  EXPECT_TRUE(view->Core().Folders().output.empty());
  EXPECT_FALSE(Page()->FileFormatButton()->isEnabled());
}

// ---- options ----

TEST_F(PageTest, SettingsCopyTheAcceptedBlockBackAndReopenTheGeoidGrid) {
  Open();
  // A grid whose name the code page cannot hold.
  kxtest::TempDir grids;
  const fs::path gridFile = grids / "geoid-Ψ.grd";
  fs::copy_file(kxtest::DataPath("heightgrid/fmt1.grd"), gridFile);

  TransformSettings offered;
  prompts.chooseSettings = [&](TransformSettings& s) {
    offered = s;
    return false;
  };
  Page()->SettingsButton()->click();
  EXPECT_EQ(offered.source.system, CS_BGS2005);
  EXPECT_EQ(offered.target.ellipsoid, EL_KRASSOWSKY);
  EXPECT_EQ(S(offered.Title), "Kartovex - Options");
  EXPECT_EQ(app.SettingsChosen, 0);  // cancelled

  AcceptSettings([&](TransformSettings& s) {
    ChooseUtm35(s);
    s.target.system = 1002;
    s.source.offsetX = 12.5;
    s.UtmZones = {CPlainString("35")};
    s.GeoidModelFile = gridFile;
  });
  COrbiqViewCore& core = view->Core();
  EXPECT_EQ(app.SettingsChosen, 1);
  EXPECT_TRUE(core.SettingsChosen());
  EXPECT_EQ(core.Settings().source.type, CT_BL);
  EXPECT_EQ(core.Settings().target.system, 1002);
  EXPECT_EQ(core.Settings().target.additional, 1);
  EXPECT_EQ(core.Settings().source.additional, 0);
  EXPECT_EQ(core.Settings().target.zone, 35);
  EXPECT_EQ(core.Settings().decimals, 4);
  EXPECT_EQ(app.DecimalPlaces, 4);
  EXPECT_EQ(app.AngleFormats[0], AF_DDD);
  EXPECT_DOUBLE_EQ(app.Offsets[0], 12.5);
  EXPECT_DOUBLE_EQ(core.Settings().source.offsetX, 12.5);
  EXPECT_EQ(app.ZoneLists.UtmZones.size(), 1u);
  ASSERT_NE(app.Engine->GetLocalGrid(), nullptr);
  EXPECT_TRUE(app.Engine->GetLocalGrid()->IsOpen());
  EXPECT_EQ(core.Settings().geoidModelFile, gridFile);
  // The point button waits for X and Y.
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  Page()->CoordEdit(0)->setText("42.7");
  Page()->CoordEdit(1)->setText("23.3");
  EXPECT_TRUE(Page()->TransformPointButton()->isEnabled());

  // An empty model goes back to the engine's default grid.
  AcceptSettings([](TransformSettings& s) { s.GeoidModelFile.clear(); });
  EXPECT_TRUE(app.Engine->GetChosenGridFile().IsEmpty());
  EXPECT_TRUE(core.Settings().geoidModelFile.empty());
}

// ---- file runs ----

std::vector<std::vector<double>> DxfPoints(const std::string& text) {
  // (x, y) of every POINT entity: easting and northing.
  std::vector<std::vector<double>> points;
  std::vector<std::string> lines = kxtest::SplitLines(text);
  for (std::string& line : lines) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
  }
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (lines[i] == "0" && lines[i + 1] == "POINT") points.push_back({});
    if (!points.empty() && points.back().size() < 2 && (lines[i] == "10" || lines[i] == "20"))
      points.back().push_back(kxtest::Number(lines[i + 1]));
  }
  return points;
}

std::string DxfWithPoints(const std::vector<std::vector<double>>& rows) {
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  char buf[256];
  for (const auto& r : rows) {
    std::snprintf(buf, sizeof buf, "  0\nPOINT\n  8\n0\n 10\n%.10f\n 20\n%.10f\n 30\n0.0\n", r[1], r[0]);
    text += buf;
  }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

void WritePointShape(const fs::path& path, const std::vector<std::vector<double>>& rows) {
  SHPHandle shp = SHPCreate(path.c_str(), SHPT_POINT);
  DBFHandle dbf = DBFCreate(fs::path(path).replace_extension("dbf").c_str());
  ASSERT_TRUE(shp && dbf);
  DBFAddField(dbf, "NAME", FTString, 10, 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    double x = rows[i][1], y = rows[i][0];
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    const int id = SHPWriteObject(shp, -1, o);
    SHPDestroyObject(o);
    DBFWriteStringAttribute(dbf, id, 0, ("P" + std::to_string(i)).c_str());
  }
  SHPClose(shp);
  DBFClose(dbf);
}

std::vector<std::vector<double>> ShapePoints(const fs::path& path) {
  std::vector<std::vector<double>> points;
  SHPHandle shp = SHPOpen(path.c_str(), "rb");
  if (!shp) return points;
  int count = 0, type = 0;
  SHPGetInfo(shp, &count, &type, nullptr, nullptr);
  for (int i = 0; i < count; ++i) {
    SHPObject* o = SHPReadObject(shp, i);
    if (o && o->nVertices > 0) points.push_back({o->padfX[0], o->padfY[0]});
    SHPDestroyObject(o);
  }
  SHPClose(shp);
  return points;
}

TEST_F(PageTest, TransformRunsEachFormatThroughTheEngineAndMarksItsRows) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);  // lat, lon, h -> northing, easting, h
  ASSERT_FALSE(rows.empty());

  // Point text: two files, tab-separated results.
  const fs::path t1 = Fixture("points.txt", PointText(rows)), t2 = Fixture("more.txt", PointText(rows));
  Browse({t1, t2}, 1);
  EXPECT_TRUE(Page()->TransformButton()->isEnabled());
  Page()->TransformButton()->click();
  EXPECT_EQ(PromptText(), "Transformation complete");
  for (int r = 0; r < 2; ++r) {
    const CColorListCtrlCellInfo* mark = Grid()->GetList()->GetRowInfo(r)->FindCell(2);
    const CColorListCtrlCellInfo* log = Grid()->GetList()->GetRowInfo(r)->FindCell(3);
    ASSERT_TRUE(mark && log);
    EXPECT_TRUE(mark->flag);
    EXPECT_EQ(log->kind, CLK_BUTTON);
    EXPECT_TRUE(log->flag);
    EXPECT_EQ(Cell(r, 3), "...");
  }
  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "points_tr.txt"));
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(out[i].size(), 3u);
    EXPECT_NEAR(kxtest::Number(out[i][1]), rows[i][3], 0.001);
    EXPECT_NEAR(kxtest::Number(out[i][2]), rows[i][4], 0.001);
  }
  EXPECT_TRUE(fs::exists(dir / "points_tr.log"));
  EXPECT_TRUE(fs::exists(dir / "more_tr.txt"));
  kxtest::SaveScreenshot(frame.get(), "page_after_run_en");
  app.engbul = 0;
  view->RefreshLanguage();
  kxtest::SaveScreenshot(frame.get(), "page_after_run_bg");
  EXPECT_TRUE(kxtest::CutLabels(frame.get()).isEmpty()) << kxtest::CutLabels(frame.get()).join("\n").toStdString();
  // The file grid's titles fit their columns.
  const QFontMetrics header(Grid()->GetList()->horizontalHeader()->font());
  for (int english : {0, 1}) {
    app.engbul = english;
    view->RefreshLanguage();
    for (int c = 0; c < 4; ++c) {
      const QString title = QString::fromUtf8(U(Grid()->GetList()->GetColumnText(c)));
      EXPECT_LT(header.horizontalAdvance(title), Grid()->GetList()->GetColumnWidth(c)) << title.toStdString();
    }
  }
  app.engbul = 1;
  view->RefreshLanguage();

  // A drawing: X is the easting.
  const fs::path dxf = Fixture("draw.dxf", DxfWithPoints(rows));
  Browse({dxf}, 5);
  Page()->OnTransform();
  EXPECT_EQ(PromptText(), "Transformation complete");
  EXPECT_EQ(Cell(0, 3), "...");
  const auto dxfOut = DxfPoints(kxtest::ReadBytes(dir / "draw_tr.dxf"));
  ASSERT_EQ(dxfOut.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(dxfOut[i][0], rows[i][4], 0.001);
    EXPECT_NEAR(dxfOut[i][1], rows[i][3], 0.001);
  }

  // A shapefile set.
  WritePointShape(dir / "shape.shp", rows);
  Browse({dir / "shape.shp"}, 4);
  EXPECT_EQ(Page()->InputFormat(), FF_SHP);
  Page()->OnTransform();
  EXPECT_EQ(PromptText(), "Transformation complete");
  const auto shpOut = ShapePoints(dir / "shape_tr.shp");
  ASSERT_EQ(shpOut.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(shpOut[i][0], rows[i][4], 0.001);
    EXPECT_NEAR(shpOut[i][1], rows[i][3], 0.001);
  }
}

// A file with 1 point of 4 outside the country ended with the check mark
// and "Transformation complete": its row shows the counts instead, the status
// bar says the run finished with failures, and new settings take the counts
// away like any mark.
TEST_F(PageTest, APartialRowShowsItsCountsInsteadOfTheCheckMark) {
  Open();
  AcceptSettings(ChooseUtm35);
  auto rows = kxtest::ProjCase(1);
  ASSERT_GE(rows.size(), 3u);
  rows.resize(3);
  rows.push_back({-42.0, 25.0, 100.0});  // south of the equator
  Browse({Fixture("part.txt", PointText(rows)), Fixture("whole.txt", PointText({rows[0], rows[1]}))}, 1);
  Page()->OnTransform();
  EXPECT_EQ(PromptText(), "Finished with failures: see the logs of the rows with counts.");
  const CColorListCtrlCellInfo* partial = Grid()->GetList()->GetRowInfo(0)->FindCell(2);
  const CColorListCtrlCellInfo* whole = Grid()->GetList()->GetRowInfo(1)->FindCell(2);
  ASSERT_TRUE(partial && whole);
  EXPECT_NE(partial->kind, CLK_CHECKMARK);
  EXPECT_EQ(Cell(0, 2), "3 of 4");
  EXPECT_EQ(whole->kind, CLK_CHECKMARK);
  EXPECT_TRUE(whole->flag);
  EXPECT_EQ(Cell(0, 3), "...");  // its log names the point
  EXPECT_NE(kxtest::ReadBytes(dir / "part_tr.log").find("  line 4: outside the source system's area"),
            std::string::npos)
      << kxtest::ReadBytes(dir / "part_tr.log");
  const QFontMetrics cell(Grid()->GetList()->font());
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    Page()->OnTransform();
    const QString mark = QString::fromUtf8(U(Grid()->GetList()->GetItemText(0, 2)));
    EXPECT_EQ(mark.toStdString(), english ? "3 of 4" : "3 от 4");
    EXPECT_LT(cell.horizontalAdvance(mark), Grid()->GetList()->GetColumnWidth(2)) << mark.toStdString();
    kxtest::SaveScreenshot(frame.get(), english ? "page_partial_run_en" : "page_partial_run_bg");
  }
  app.engbul = 1;
  view->RefreshLanguage();

  AcceptSettings(ChooseUtm35);  // new settings: no mark of the old ones stays
  EXPECT_EQ(Grid()->GetList()->GetRowInfo(0)->FindCell(2)->kind, CLK_CHECKMARK);
  EXPECT_FALSE(Grid()->GetList()->GetRowInfo(0)->FindCell(2)->flag);
  EXPECT_EQ(Cell(0, 2), "");
}

// After a run the status bar holds its result only: no progress control
// and no "Transforming file ..." left over, also when a file breaks off
// after its progress began.
// A file run left the progress bar and "Transforming file ..." in the status bar.
TEST_F(PageTest, ARunLeavesNoProgressOrFileTextBehind) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);
  WritePointShape(dir / "good.shp", rows);
  WritePointShape(dir / "cut.shp", rows);
  fs::resize_file(dir / "cut.shp", fs::file_size(dir / "cut.shp") - 10);
  CCustomStatusBar* bar = frame->StatusBar();
  for (const auto& set :
       {std::vector<fs::path>{dir / "good.shp"}, std::vector<fs::path>{dir / "good.shp", dir / "cut.shp"}}) {
    Browse(set, 4);
    Page()->OnTransform();
    EXPECT_EQ(PromptText(), set.size() == 1 ? "Transformation complete"
                                            : "Transformation finished with errors. See the log of each file.");
    EXPECT_EQ(bar->Progress(), nullptr) << set.size();
    EXPECT_TRUE(bar->StatusPane()->text().isEmpty()) << bar->StatusPane()->text().toStdString();
  }
  QApplication::processEvents();
  kxtest::SaveScreenshot(frame.get(), "page_after_failed_run_en");
  EXPECT_TRUE(kxtest::CutLabels(frame.get()).isEmpty()) << kxtest::CutLabels(frame.get()).join("\n").toStdString();
}

// A row whose output was its input could be run, and was reported more than once.
TEST_F(PageTest, ARowWhoseOutputIsItsInputIsNeverRunAndTheOthersAre) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);
  const std::string text = PointText(rows);
  const fs::path a = Fixture("a.txt", text), b = Fixture("b.txt", text);
  Browse({a, b}, 1);
  // The output typed into the grid names the input in other letters.
  TypeOutput(0, dir / "A.TXT");
  Page()->OnTransform();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Specify a different output filename!");
  EXPECT_EQ(kxtest::ReadBytes(a), text);
  EXPECT_NE(Cell(0, 3), "...");
  EXPECT_FALSE(Grid()->GetList()->GetRowInfo(0)->FindCell(2)->flag);
  EXPECT_EQ(Grid()->GetList()->GetRowInfo(0)->FindCell(3)->kind, CLK_TEXT);
  EXPECT_EQ(Cell(1, 3), "...");
  EXPECT_TRUE(fs::exists(dir / "b_tr.txt"));
  EXPECT_EQ(PromptText(), "Transformation finished with errors. See the log of each file.");

  // A shapefile's output under the input's stem is the input's set.
  WritePointShape(dir / "s.shp", rows);
  const std::string shx = kxtest::ReadBytes(dir / "s.shx");
  Browse({dir / "s.shp"}, 4);
  TypeOutput(0, dir / "S.SHX");
  app.engbul = 0;
  Page()->OnTransform();
  EXPECT_EQ(prompts.messages.back(), "Изберете друго име за изходен файл!");
  EXPECT_EQ(PromptText(), "Трансформацията завърши с грешки. Вижте протокола на всеки файл.");
  EXPECT_EQ(kxtest::ReadBytes(dir / "s.shx"), shx);
}

// Fault: row 0's output typed as row 1's input overwrote that input with row
// 0's results; and a point text file chosen under the DXF filter came back
// unchanged as a "transformed" drawing.
TEST_F(PageTest, RowsAreCheckedTogetherAndAgainstTheirFormatBeforeTheRun) {
  Open();
  AcceptSettings(ChooseUtm35);
  const std::string text = PointText(kxtest::ProjCase(1));
  const fs::path a = Fixture("a.txt", text), b = Fixture("b.txt", text);
  Browse({a, b}, 1);
  TypeOutput(0, b);
  Page()->OnTransform();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(
      prompts.messages[0],
      "These rows would write over files of other rows and are not transformed:\nrow 1: b.txt is a file of row 2");
  EXPECT_EQ(kxtest::ReadBytes(b), text);
  EXPECT_NE(Cell(0, 3), "...");
  EXPECT_EQ(Cell(1, 3), "...");
  EXPECT_EQ(PromptText(), "Transformation finished with errors. See the log of each file.");

  // The DXF filter (the fifth) was left selected.
  const fs::path c = Fixture("c.txt", text);
  Browse({c}, 5);
  Page()->OnTransform();
  EXPECT_EQ(prompts.messages.back(), "The file is not a DXF drawing: " + c.string());
  EXPECT_NE(Cell(0, 3), "...");
  EXPECT_FALSE(fs::exists(dir / "c_tr.txt"));
  EXPECT_FALSE(fs::exists(dir / "c_tr.dxf"));
  EXPECT_FALSE(fs::exists(dir / "c_tr.prj"));
  EXPECT_EQ(kxtest::ReadBytes(c), text);
}

// After a run with a failed row the status did not say it finished with errors.
TEST_F(PageTest, AFailedRowLeavesTheStatusWithErrors) {
  Open();
  AcceptSettings(ChooseUtm35);
  const fs::path a = Fixture("a.txt", PointText(kxtest::ProjCase(1)));
  Browse({a, dir / "gone.txt"}, 1);
  Page()->OnTransform();
  EXPECT_EQ(Cell(0, 3), "...");
  EXPECT_TRUE(Grid()->GetList()->GetRowInfo(0)->FindCell(2)->flag);
  // The failed row has no check mark, but its log cell: the log says why
  // (once only transformed rows had one while the status pointed to the logs).
  EXPECT_FALSE(Grid()->GetList()->GetRowInfo(1)->FindCell(2)->flag);
  EXPECT_EQ(Cell(1, 3), "...");
  EXPECT_EQ(Grid()->GetList()->GetRowInfo(1)->FindCell(3)->kind, CLK_BUTTON);
  EXPECT_NE(kxtest::ReadBytes(dir / "gone_tr.log").find("The run failed"), std::string::npos);
  EXPECT_EQ(PromptText(), "Transformation finished with errors. See the log of each file.");
  // It stays, in the language switched to.
  app.engbul = 0;
  view->RefreshLanguage();
  EXPECT_EQ(PromptText(), kx::Cp1251ToUtf8(kx::Text(kx::TextId::PageTransformationErrors, 0)));
}

// A check mark means "this output was made with these settings": it goes
// when the settings change, when the row's output name changes (typed into
// the cell or chosen with "Output file...") and when a run refuses the row.
TEST_F(PageTest, CheckMarksGoWithTheSettingsTheOutputNameAndARefusal) {
  Open();
  AcceptSettings(ChooseUtm35);
  const std::string text = PointText(kxtest::ProjCase(1));
  const fs::path a = Fixture("a.txt", text), b = Fixture("b.txt", text);
  Browse({a, b}, 1);
  auto marked = [&](int row) { return Grid()->GetList()->GetRowInfo(row)->FindCell(2)->flag != 0; };
  auto run = [&] {
    Page()->OnTransform();
    ASSERT_TRUE(marked(0) && marked(1));
  };
  run();
  // A cancelled options dialog changes nothing; an accepted one every row.
  prompts.chooseSettings = [](TransformSettings&) { return false; };
  Page()->SettingsButton()->click();
  EXPECT_TRUE(marked(0) && marked(1));
  AcceptSettings(ChooseUtm35);
  EXPECT_FALSE(marked(0));
  EXPECT_FALSE(marked(1));

  // A name typed into the output cell.
  run();
  OpenOutputEditor();
  ASSERT_NE(Grid()->GetList()->GetTextEditor(), nullptr);
  Grid()->GetList()->GetTextEditor()->setText(Q(dir / "typed.txt"));
  QTest::keyClick(Grid()->GetList()->GetTextEditor(), Qt::Key_Return);
  EXPECT_FALSE(marked(0));
  EXPECT_TRUE(marked(1));
  EXPECT_NE(Cell(0, 3), "...");  // the new output has no log yet

  // A name chosen with "Output file...".
  run();
  SelectRows({1});
  prompts.chooseOutputFile = [&](QWidget*, OutputFileRequest& r) {
    r.path = Q(dir / "chosen.txt");
    return true;
  };
  Page()->OutputFileButton()->click();
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));

  // A run that refuses the row (its output names its input).
  run();
  TypeOutput(1, dir / "B.TXT");
  Page()->OnTransform();
  EXPECT_TRUE(marked(0));
  EXPECT_FALSE(marked(1));
  EXPECT_EQ(kxtest::ReadBytes(b), text);
}

// A row's log that cannot be written is said in a message and the status
// bar, in the user's language (once only on the error stream).
TEST_F(PageTest, ALogThatCannotBeWrittenIsSaidWhereTheUserLooks) {
  Open();
  AcceptSettings(ChooseUtm35);
  const fs::path a = Fixture("a.txt", PointText(kxtest::ProjCase(1)));
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    Browse({a}, 1);
    const fs::path output = dir / "missing" / "a_tr.txt";
    TypeOutput(0, output);
    prompts.messages.clear();
    Page()->OnTransform();
    fs::path log = output;
    log.replace_extension("log");
    const std::string expected =
        english ? "The log " + log.string() + " cannot be written: its folder does not exist"
                : B(u8"Протоколът ") + log.string() + B(u8" не може да бъде записан: директорията му не съществува");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], expected);
    EXPECT_EQ(PromptText(), expected);
    EXPECT_FALSE(Grid()->GetList()->GetRowInfo(0)->FindCell(2)->flag);
    EXPECT_NE(Cell(0, 3), "...");
  }
  app.engbul = 1;
}

// Guards a fault: of two rows whose logs could not be written only the first
// was said; the second stayed unmarked without a word.
TEST_F(PageTest, EveryRowWithoutALogIsSaid) {
  Open();
  AcceptSettings(ChooseUtm35);
  const std::string text = PointText(kxtest::ProjCase(1));
  const fs::path a = Fixture("a.txt", text), b = Fixture("b.txt", text);
  Browse({a, b}, 1);
  TypeOutput(0, dir / "missing" / "a_tr.txt");
  TypeOutput(1, dir / "missing" / "b_tr.txt");
  prompts.messages.clear();
  Page()->OnTransform();
  auto line = [&](const char* log) {
    return "The log " + (dir / "missing" / log).string() + " cannot be written: its folder does not exist";
  };
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], line("a_tr.log") + "\n" + line("b_tr.log"));
  EXPECT_EQ(PromptText(), line("a_tr.log"));
  for (int row : {0, 1}) EXPECT_FALSE(Grid()->GetList()->GetRowInfo(row)->FindCell(2)->flag) << row;
}

// "Save nomenclature" reaches the rows: each point of a point text output
// gets its map sheet; choosing files again clears the check with the rows.
TEST_F(PageTest, SaveNomenclatureReachesTheRowsAndGoesWithThem) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);
  const fs::path a = Fixture("a.txt", PointText(rows));
  Browse({a}, 1);
  Page()->OnTransform();
  const auto plain = kxtest::TabRows(kxtest::ReadBytes(dir / "a_tr.txt"));
  ASSERT_EQ(plain.size(), rows.size());
  Page()->NomenclatureCheck()->click();
  ASSERT_TRUE(Page()->NomenclatureCheck()->isChecked());
  Page()->OnTransform();
  EXPECT_EQ(Page()->RowRecord(0)->WriteMapSheet, 1);
  const auto sheets = kxtest::TabRows(kxtest::ReadBytes(dir / "a_tr.txt"));
  ASSERT_EQ(sheets.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(sheets[i].size(), plain[i].size() + 1) << i;
    // A 1:5000 sheet name of the K-34/K-35 sheets, or "-" outside them.
    const std::string& sheet = sheets[i].back();
    EXPECT_TRUE(sheet == "-" || sheet.rfind("K3", 0) == 0) << sheet;
  }
  Browse({a}, 1);
  EXPECT_FALSE(Page()->NomenclatureCheck()->isChecked());
  Page()->OnTransform();
  EXPECT_EQ(Page()->RowRecord(0)->WriteMapSheet, 0);
  EXPECT_EQ(kxtest::TabRows(kxtest::ReadBytes(dir / "a_tr.txt")), plain);
}

// The swap check of "Output file..." reaches its row: the output is written
// northing and easting swapped.
TEST_F(PageTest, OutputFileSwapCheckReachesItsRow) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);
  const fs::path a = Fixture("a.txt", PointText(rows));
  Browse({a}, 1);
  int offeredSwap = -1, shown = -1;
  prompts.chooseOutputFile = [&](QWidget*, OutputFileRequest& r) {
    offeredSwap = r.swap;
    shown = r.showSwap;
    r.swap = 1;
    r.path = Q(dir / "swapped.txt");
    return true;
  };
  SelectRows({0});
  Page()->OnOutputFile();
  EXPECT_EQ(offeredSwap, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Page()->RowRecord(0)->OutputSwap, 1);
  Page()->OnTransform();
  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "swapped.txt"));
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(out[i].size(), 3u);
    EXPECT_NEAR(kxtest::Number(out[i][1]), rows[i][4], 0.001);  // easting first
    EXPECT_NEAR(kxtest::Number(out[i][2]), rows[i][3], 0.001);
  }
}

// The Browse dialog's swap stays on from one choice to the next and swaps
// the single point too, unseen: while it is on, the summary and each row's
// log say so. The file holds easting before northing, as the check says.
TEST_F(PageTest, TheSwapIsShownInTheSummaryAndTheLog) {
  Open();
  AcceptSettings(ChooseUtm35);
  const auto rows = kxtest::ProjCase(1);
  std::string text;
  char line[128];
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::snprintf(line, sizeof line, "P%zu %.10f %.10f %.3f\r\n", i, rows[i][1], rows[i][0], rows[i][2]);
    text += line;
  }
  const fs::path a = Fixture("a.txt", text);
  auto browse = [&](int swap) {
    prompts.chooseInputFiles = [&, swap](QWidget*, InputFilesRequest& r) {
      r.filterIndex = 1;
      r.swap = swap;
      r.paths << Q(a);
      return true;
    };
    Page()->BrowseButton()->click();
  };
  CExtendedColorListCtrl* summary = Page()->SettingsGrid();
  const int plainRows = summary->GetItemCount();
  browse(1);
  ASSERT_EQ(summary->GetItemCount(), plainRows + 1);
  EXPECT_EQ(U(summary->GetItemText(plainRows, 0)), "Coordinate order");
  EXPECT_EQ(U(summary->GetItemText(plainRows, 1)), "Easting before northing (X and Y swapped)");
  EXPECT_EQ(U(summary->GetItemText(plainRows, 2)), "Easting before northing (X and Y swapped)");
  Page()->OnTransform();
  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "a_tr.txt"));
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_GE(out[i].size(), 3u);
    EXPECT_NEAR(kxtest::Number(out[i][1]), rows[i][4], 0.001);  // PROJ's easting, first
    EXPECT_NEAR(kxtest::Number(out[i][2]), rows[i][3], 0.001);
  }
  const std::string log = kxtest::ReadBytes(dir / "a_tr.log");
  EXPECT_NE(log.find("The input is read easting (longitude) before northing (latitude): X and Y swapped"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("The output is written easting (longitude) before northing (latitude): X and Y swapped"),
            std::string::npos);
  // The single point takes X and Y swapped the same way, and its labels say so.
  EXPECT_EQ(Page()->CoordLabel(0)->text(), "L");
  EXPECT_EQ(Page()->CoordLabel(1)->text(), "B");
  EXPECT_EQ(Page()->CoordLabel(3)->text(), "Y (Easting)");
  EXPECT_EQ(Page()->CoordLabel(4)->text(), "X (Northing)");
  Page()->CoordEdit(0)->setText(QStringLiteral("23.3x"));
  Page()->CoordEdit(1)->setText(QStringLiteral("42.7"));
  Page()->OnTransformPoint();
  ASSERT_FALSE(prompts.messages.empty());
  EXPECT_EQ(prompts.messages.back(), "The field L does not hold one number: 23.3x");
  Page()->CoordEdit(0)->setText(QString::number(rows[0][1], 'f', 10));
  Page()->CoordEdit(1)->setText(QString::number(rows[0][0], 'f', 10));
  Page()->OnTransformPoint();
  EXPECT_NEAR(kxtest::Number(Page()->CoordEdit(3)->text().toStdString()), rows[0][4], 0.001);
  EXPECT_NEAR(kxtest::Number(Page()->CoordEdit(4)->text().toStdString()), rows[0][3], 0.001);
  app.engbul = 0;
  view->RefreshLanguage();
  EXPECT_EQ(U(summary->GetItemText(plainRows, 0)), "Ред на координатите");
  EXPECT_EQ(U(summary->GetItemText(plainRows, 1)), "Изток преди север (X и Y разменени)");
  kxtest::SaveScreenshot(frame.get(), "page_swap_bg");
  EXPECT_TRUE(kxtest::CutLabels(frame.get()).isEmpty()) << kxtest::CutLabels(frame.get()).join("\n").toStdString();
  app.engbul = 1;
  view->RefreshLanguage();
  kxtest::SaveScreenshot(frame.get(), "page_swap_en");
  // Off again: no row, no line.
  browse(0);
  EXPECT_EQ(summary->GetItemCount(), plainRows);
  EXPECT_EQ(Page()->CoordLabel(0)->text(), "B");
  EXPECT_EQ(Page()->CoordLabel(3)->text(), "X (Northing)");
  Page()->OnTransform();
  EXPECT_EQ(kxtest::ReadBytes(dir / "a_tr.log").find("X and Y swapped"), std::string::npos);
}

// The options dialog gets the remembered zone lists at its first showing.
TEST_F(PageTest, TheZoneListsReachTheOptionsAtTheFirstShowing) {
  Open();
  std::vector<std::string> utm, six, three;
  auto texts = [](const std::vector<CPlainString>& list) {
    std::vector<std::string> out;
    for (const CPlainString& s : list) out.emplace_back(s.View());
    return out;
  };
  QStringList sourceZones;
  prompts.chooseSettings = [&](TransformSettings& s) {
    utm = texts(s.UtmZones);
    six = texts(s.Meridians6);
    three = texts(s.Meridians3);
    // The dialog itself, opened on the block, lists them for the UTM source.
    COptions dialog;
    dialog.Load(s);
    dialog.OnInitDialog();
    for (int i = 0; i < dialog.Side(OS_SOURCE).zone->count(); ++i)
      sourceZones << dialog.Side(OS_SOURCE).zone->itemText(i);
    return false;
  };
  Page()->SettingsButton()->click();
  EXPECT_EQ(utm, (std::vector<std::string>{"34", "35"}));
  EXPECT_EQ(six, (std::vector<std::string>{"21", "27"}));
  EXPECT_EQ(three, (std::vector<std::string>{"24", "27"}));
  EXPECT_EQ(sourceZones, (QStringList{"34", "35"}));
}

// Every label of the page shows its own text in both languages: a label
// wired to another text fails here.
TEST_F(PageTest, EveryLabelIsWiredToItsTextInBothLanguages) {
  Open();
  CTransformationPage* p = Page();
  const std::vector<std::pair<std::function<QString()>, kx::TextId>> labels = {
      {[p] { return p->SettingsButton()->text(); }, kx::TextId::PageSettingsButton},
      {[p] { return p->InputGroup()->title(); }, kx::TextId::PageInputGroup},
      {[p] { return p->OutputGroup()->title(); }, kx::TextId::PageOutputGroup},
      {[p] { return p->FilesGroup()->title(); }, kx::TextId::PageFilesGroup},
      {[p] { return p->BrowseButton()->text(); }, kx::TextId::PageBrowse},
      {[p] { return p->RemoveButton()->text(); }, kx::TextId::PageRemove},
      {[p] { return p->FileFormatButton()->text(); }, kx::TextId::PageFileFormat},
      {[p] { return p->NomenclatureCheck()->text(); }, kx::TextId::PageSaveNomenclature},
      {[p] { return p->OutputFileButton()->text(); }, kx::TextId::PageOutputFile},
      {[p] { return p->TransformButton()->text(); }, kx::TextId::PageTransform},
      {[p] { return p->TransformPointButton()->text(); }, kx::TextId::PageTransformPoint},
      {[p] { return p->SheetLabel(0)->text(); }, kx::TextId::PageNomenclature},
      {[p] { return p->SheetLabel(1)->text(); }, kx::TextId::PageNomenclature},
      {[p] { return kx::QStringFromCp1251(p->SettingsGrid()->GetList()->GetColumnText(0)); },
       kx::TextId::PageParameterColumn},
      {[p] { return kx::QStringFromCp1251(p->SettingsGrid()->GetList()->GetColumnText(1)); },
       kx::TextId::PageInputValuesColumn},
      {[p] { return kx::QStringFromCp1251(p->SettingsGrid()->GetList()->GetColumnText(2)); },
       kx::TextId::PageOutputValuesColumn},
      {[p] { return kx::QStringFromCp1251(p->FileGrid()->GetList()->GetColumnText(0)); },
       kx::TextId::PageInputFilesColumn},
      {[p] { return kx::QStringFromCp1251(p->FileGrid()->GetList()->GetColumnText(1)); },
       kx::TextId::PageOutputFilesColumn},
      {[p] { return kx::QStringFromCp1251(p->FileGrid()->GetList()->GetColumnText(2)); },
       kx::TextId::PageTransformedColumn},
      {[p] { return kx::QStringFromCp1251(p->FileGrid()->GetList()->GetColumnText(3)); },
       kx::TextId::PageAccuracyColumn},
      {[this] { return view->Sheet()->tabText(0); }, kx::TextId::PageTab},
  };
  for (int english : {0, 1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    for (const auto& [text, id] : labels)
      EXPECT_EQ(text().toStdString(), kx::Cp1251ToUtf8(kx::Text(id, english))) << kx::TextName(id) << " " << english;
  }
  // The two group boxes of the settings and the point have no title.
  EXPECT_TRUE(p->SettingsGroup()->title().isEmpty());
  app.engbul = 1;
}

// The file columns keep whole file names: the paint shortens the folder and
// the tip shows the whole path (the output column once cut "_tr.txt" off).
TEST_F(PageTest, FileColumnsShowPathsWithTheirWholeFileNames) {
  Open();
  fs::create_directories(dir / std::string(120, 'f'));
  const fs::path a = Fixture(std::string(120, 'f') + "/a_long_input_name.txt", "P1 42.7 23.3 600\r\n");
  Browse({a}, 1);
  CColorListCtrl* list = Grid()->GetList();
  for (int c : {0, 1}) EXPECT_TRUE(list->GetColumnInfo(c)->paths) << c;
  for (int c : {2, 3}) EXPECT_FALSE(list->GetColumnInfo(c)->paths) << c;
  // What the output cell paints: its folder shortened, its name whole.
  const QFontMetrics fm(list->font());
  const QString shown = CColorListPainter::FitPathText(Q(dir / std::string(120, 'f') / "a_long_input_name_tr.txt"),
                                                       list->GetColumnWidth(1) - 8,
                                                       [&](const QString& s) { return fm.horizontalAdvance(s); });
  EXPECT_TRUE(shown.endsWith("/a_long_input_name_tr.txt")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("...")) << shown.toStdString();
  // The tip: the whole path, not its first 79 characters.
  QHelpEvent tip(QEvent::ToolTip, FirstRowCell(1), list->viewport()->mapToGlobal(FirstRowCell(1)));
  QApplication::sendEvent(list->viewport(), &tip);
  EXPECT_EQ(QToolTip::text().toStdString(), (dir / std::string(120, 'f') / "a_long_input_name_tr.txt").string());
}

// An open edit of the output cell was lost when Transform was pressed.
TEST_F(PageTest, AnOpenEditOfTheOutputCellIsCommittedBeforeTheRun) {
  Open();
  AcceptSettings(ChooseUtm35);
  const fs::path a = Fixture("a.txt", PointText(kxtest::ProjCase(1)));
  Browse({a}, 1);
  OpenOutputEditor();
  CColorListCtrl* list = Grid()->GetList();
  ASSERT_NE(list->GetTextEditor(), nullptr);
  const QString typed = Q(dir / "typed.txt");
  list->GetTextEditor()->setText(typed);
  Page()->OnTransform();
  EXPECT_EQ(list->GetTextEditor(), nullptr);
  EXPECT_TRUE(fs::exists(dir / "typed.txt"));
  EXPECT_FALSE(fs::exists(dir / "a_tr.txt"));
  EXPECT_EQ(Page()->RowRecord(0)->OutputPath.string(), (dir / "typed.txt").string());
}

TEST_F(PageTest, EnterAndEscapeStayWithTheGridEditor) {
  Open();
  const fs::path a = Fixture("a.txt", "x");
  Browse({a}, 1);
  OpenOutputEditor();
  CColorListCtrl* list = Grid()->GetList();
  ASSERT_NE(list->GetTextEditor(), nullptr);
  list->GetTextEditor()->setText(Q(dir / "x.txt"));
  QTest::keyClick(list->GetTextEditor(), Qt::Key_Return);
  EXPECT_EQ(list->GetTextEditor(), nullptr);
  EXPECT_EQ(Cell(0, 1), (dir / "x.txt").string());
  EXPECT_EQ(Page()->RowRecord(0)->OutputPath.string(), (dir / "x.txt").string());
  // On the page itself the keys are swallowed: the window stays.
  QTest::keyClick(Page(), Qt::Key_Escape);
  QTest::keyClick(Page(), Qt::Key_Return);
  EXPECT_TRUE(frame->isVisible());
}

// ---- logs ----

// A desktop opener in place of xdg-open on the search path while it lives.
class FakeOpener {
 public:
  explicit FakeOpener(const std::string& script) : path_(qgetenv("PATH")) {
    kxtest::WriteBytes(bin_ / "xdg-open", "#!/bin/sh\n" + script);
    fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
    qputenv("PATH", QByteArray(bin_.path().c_str()) + ":" + path_);
  }
  ~FakeOpener() { qputenv("PATH", path_); }
  FakeOpener(const FakeOpener&) = delete;
  FakeOpener& operator=(const FakeOpener&) = delete;
  fs::path Folder() const { return bin_.path(); }

 private:
  kxtest::TempDir bin_;
  QByteArray path_;
};

// The log cell opened the program log instead of the row's own log; then
// the window stayed disabled until the opener ended, which an opener that
// stays until its viewer closes never does.
TEST_F(PageTest, TheLogCellOpensTheRowsLogAndTheWindowNeverWaitsForIt) {
  Open();
  AcceptSettings(ChooseUtm35);
  const fs::path a = Fixture("a.txt", PointText(kxtest::ProjCase(1)));
  Browse({a}, 1);
  // An opener that stays ten seconds, as one that waits for its viewer.
  FakeOpener opener("echo \"$$ $PPID $1\" >> \"$(dirname \"$0\")/opened\"\nexec sleep 10\n");
  prompts.realOpener = true;
  CColorListCtrl* list = Grid()->GetList();
  auto click = [&](int column) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, FirstRowCell(column)); };
  click(3);  // nothing to open before the run
  EXPECT_TRUE(prompts.opened.empty());
  Page()->OnTransform();
  click(2);  // the check mark opens nothing
  EXPECT_TRUE(prompts.opened.empty());
  click(3);
  // The row's own log, not the program's; the window takes input at once.
  EXPECT_EQ(prompts.opened, std::vector<std::string>{(dir / "a_tr.log").string()});
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_TRUE(Page()->BrowseButton()->isEnabled());
  click(3);
  EXPECT_EQ(prompts.opened.size(), 2u);
  // Both openers run, and neither is a child of the program.
  const fs::path opened = opener.Folder() / "opened";
  auto openers = [&] {
    const std::string text = fs::exists(opened) ? kxtest::ReadBytes(opened) : std::string();
    return std::count(text.begin(), text.end(), '\n');
  };
  QTRY_COMPARE_WITH_TIMEOUT(openers(), 2, 5000);
  std::istringstream lines(kxtest::ReadBytes(opened));
  for (std::string pid, parent, file; lines >> pid >> parent >> file;) {
    EXPECT_EQ(file, (dir / "a_tr.log").string());
    EXPECT_NE(std::stol(parent), static_cast<long>(::getpid()));
    EXPECT_EQ(::kill(static_cast<pid_t>(std::stol(pid)), 0), 0) << "the opener " << pid << " has ended";
    ::kill(static_cast<pid_t>(std::stol(pid)), SIGTERM);
  }
  EXPECT_TRUE(prompts.messages.empty());
}

// Guards a fault: without a desktop opener, or with one that ends with an
// error, the log cell did nothing and said nothing.
TEST_F(PageTest, ALogNoProgramOpenedIsNamedInAMessage) {
  Open();
  AcceptSettings(ChooseUtm35);
  const fs::path a = Fixture("a.txt", PointText(kxtest::ProjCase(1)));
  Browse({a}, 1);
  Page()->OnTransform();
  for (const bool real : {false, true}) {
    SCOPED_TRACE(real ? "an opener that ends with an error" : "no opener");
    prompts.messages.clear();
    prompts.opened.clear();
    // No program for the file: xdg-open's exit status 3.
    FakeOpener opener("exit 3\n");
    prompts.realOpener = real;
    prompts.openFile = [](const QString&) { return false; };
    QTest::mouseClick(Grid()->GetList()->viewport(), Qt::LeftButton, {}, FirstRowCell(3));
    EXPECT_EQ(prompts.opened.size(), 1u);
    // The real one is heard of when it has ended.
    QTRY_COMPARE_WITH_TIMEOUT(prompts.messages.size(), 1u, 10000);
    EXPECT_NE(prompts.messages[0].find("xdg-open"), std::string::npos) << prompts.messages[0];
    EXPECT_NE(prompts.messages[0].find((dir / "a_tr.log").string()), std::string::npos) << prompts.messages[0];
  }
}

// ---- the window during a run ----

// Counts the values the progress control of the status bar took.
class ProgressWatch : public QObject {
 public:
  explicit ProgressWatch(CCustomStatusBar* bar) : bar_(bar) { bar->ProgressPane()->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    // A new control is polished as it shows, before its first range.
    if (event->type() == QEvent::ChildPolished)
      if (auto* p = qobject_cast<QProgressBar*>(static_cast<QChildEvent*>(event)->child()); p && p != last_) {
        last_ = p;
        QObject::connect(p, &QProgressBar::valueChanged, this, [this, p](int v) {
          values.push_back(v);
          maximum = p->maximum();
        });
      }
    return false;
  }
  std::vector<int> values;
  int maximum = -1;

 private:
  CCustomStatusBar* bar_;
  QProgressBar* last_ = nullptr;
};

// During a run every control looked enabled while the run swallowed all
// input. The run shows itself until it ends: a busy pointer and the page's
// controls disabled, while the status bar goes on; after it, also after a
// row that failed, everything is as before.
TEST_F(PageTest, ARunShowsABusyPointerAndDisabledControlsUntilItEnds) {
  Open();
  AcceptSettings(ChooseUtm35);
  Browse({Fixture("a.txt", "P1 42.1 24.7 0\r\n"), Fixture("b.txt", "P1 42.1 24.7 0\r\n")}, 1);
  Page()->TransformButton()->setFocus();
  struct Seen {
    bool busy, pageDisabled, transformDisabled, browseDisabled, statusEnabled;
  };
  std::vector<Seen> seen;
  int row = 0;
  view->Core().SetFileDriver(std::make_shared<kxtest::CallbackDriver>([&](const RunContext&) {
    const QCursor* pointer = QApplication::overrideCursor();
    seen.push_back({pointer && pointer->shape() == Qt::WaitCursor, !Page()->isEnabled(),
                    !Page()->TransformButton()->isEnabled(), !Page()->BrowseButton()->isEnabled(),
                    frame->StatusBar()->isEnabled()});
    if (row % 2 == 0) kxtest::SaveScreenshot(frame.get(), QStringLiteral("run_busy_") + (app.engbul ? "en" : "bg"));
    // The first row is done, the last one fails.
    return row++ % 2 == 0;
  }));
  for (int english : {1, 0}) {
    SCOPED_TRACE(english);
    app.engbul = english;
    view->RefreshLanguage();
    seen.clear();
    Page()->OnTransform();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
      EXPECT_TRUE(s.busy);
      EXPECT_TRUE(s.pageDisabled);
      EXPECT_TRUE(s.transformDisabled);
      EXPECT_TRUE(s.browseDisabled);
      EXPECT_TRUE(s.statusEnabled);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Page()->isEnabled());
    EXPECT_TRUE(Page()->TransformButton()->isEnabled());
    EXPECT_TRUE(Page()->BrowseButton()->isEnabled());
    EXPECT_TRUE(Page()->TransformButton()->hasFocus());
    EXPECT_TRUE(Grid()->GetList()->GetCellFlag(0, 2));
    EXPECT_FALSE(Grid()->GetList()->GetCellFlag(1, 2));
  }
}

// During a run the window could be closed, and language switches and posted commands ran midway.
TEST_F(PageTest, TheWindowStaysAliveButClosedToInputDuringARun) {
  Open();
  AcceptSettings(ChooseUtm35);
  // 200,000 points inside the zone.
  std::string text;
  text.reserve(200000 * 40);
  char line[96];
  for (int i = 0; i < 200000; ++i) {
    std::snprintf(line, sizeof line, "P%d %.6f %.6f 100.0\r\n", i, 41.5 + (i % 1000) * 0.002, 24.0 + (i / 1000) * 0.01);
    text += line;
  }
  const fs::path big = Fixture("big.txt", text);
  Browse({big}, 1);
  browseCalls = 0;

  ProgressWatch watch(frame->StatusBar());
  int optionsRuns = 0;
  bool optionsDuringRun = false;
  prompts.chooseSettings = [&](TransformSettings&) {
    ++optionsRuns;
    optionsDuringRun = optionsDuringRun || view->IsRunning();
    return false;
  };
  bool timerRanDuringRun = false, closeAccepted = true, englishTabDuringRun = false;
  QTimer::singleShot(0, frame.get(), [&] {
    timerRanDuringRun = view->IsRunning();
    closeAccepted = frame->close();
    // A language switch waits for the run.
    app.engbul = 0;
    view->RefreshLanguage();
    englishTabDuringRun = view->Sheet()->tabText(0) == "Transformation";
    // So does a command posted by a menu.
    frame->PostCommand(ID_OPTIONS);
    // A click on Browse posted now must not reach the page.
    QPushButton* browse = Page()->BrowseButton();
    const QPoint c = browse->rect().center();
    const QPoint g = browse->mapToGlobal(c);
    QCoreApplication::postEvent(
        browse, new QMouseEvent(QEvent::MouseButtonPress, c, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        browse, new QMouseEvent(QEvent::MouseButtonRelease, c, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  });
  Page()->OnTransform();
  QCoreApplication::processEvents();

  EXPECT_TRUE(timerRanDuringRun);
  EXPECT_FALSE(closeAccepted);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_TRUE(englishTabDuringRun);
  EXPECT_EQ(view->Sheet()->tabText(0), QString::fromUtf8("Трансформация"));
  EXPECT_EQ(browseCalls, 0);
  EXPECT_EQ(optionsRuns, 1);
  EXPECT_FALSE(optionsDuringRun);
  EXPECT_GT(watch.values.size(), 1u);
  ASSERT_FALSE(watch.values.empty());
  EXPECT_EQ(watch.values.back(), watch.maximum);
  EXPECT_EQ(Cell(0, 3), "...");
  EXPECT_FALSE(view->IsRunning());
  // After the run the window takes input and closes again.
  Page()->BrowseButton()->click();
  EXPECT_EQ(browseCalls, 1);
  EXPECT_TRUE(frame->close());
}

}  // namespace

namespace {

// The program's own choosers answered at their modal runs.
class AnsweringDialogs {
 public:
  void Install(kxtest::ScriptedDialogs& dialogs) {
    dialogs.runFileDialog = [this](CMyFileDialog& dlg) { return RunFileDialog(dlg); };
    dialogs.runNewFileDialog = [this](CNewFileDialog& dlg) { return RunNewFileDialog(dlg); };
  }
  int RunFileDialog(CMyFileDialog& dlg) {
    seenFilterIndex.push_back(dlg.FilterIndex());
    seenShowSwap.push_back(dlg.m_showSwap);
    seenFilter.push_back(std::string(dlg.m_filter.View()));
    if (answers.empty()) return IDCANCEL;
    dlg.m_paths = {answers.front()};
    answers.pop_front();
    dlg.SetFilterIndex(filterIndex);
    dlg.m_swap = 1;
    return IDOK;
  }
  int RunNewFileDialog(CNewFileDialog& dlg) {
    dlg.m_chosenFolder = folder;
    return folder.empty() ? IDCANCEL : IDOK;
  }
  std::deque<fs::path> answers;
  int filterIndex = 1;
  fs::path folder;
  std::vector<int> seenFilterIndex, seenShowSwap;
  std::vector<std::string> seenFilter;
};

TEST_F(PageTest, TheDefaultHooksRunTheProgramsChoosers) {
  AnsweringDialogs dialogs;
  dialogs.Install(prompts);
  Open(2);
  const fs::path in = Fixture("d.dxf", "");
  fs::create_directories(dir / "out");
  dialogs.answers = {in};
  dialogs.filterIndex = 5;
  dialogs.folder = dir / "out";
  Page()->BrowseButton()->click();
  ASSERT_EQ(Grid()->GetItemCount(), 1);
  EXPECT_EQ(dialogs.seenFilterIndex.at(0), 1);
  EXPECT_EQ(Page()->InputFormat(), FF_DXF);
  EXPECT_EQ(Cell(0, 1), (dir / "out/d.dxf").string());  // mode 2: no suffix
  EXPECT_EQ(Page()->RowRecord(0)->InputSwap, 1);
  EXPECT_EQ(view->Core().Settings().source.swap, 1);

  // The save dialog: the DXF entry alone, the chosen name gets ".dxf".
  dialogs.answers = {dir / "out/named.txt"};
  Page()->OnOutputFile();
  EXPECT_EQ(dialogs.seenFilter.back(), "DXF Files (*.dxf)|*.dxf||");
  EXPECT_EQ(dialogs.seenShowSwap.back(), 0);
  EXPECT_EQ(Cell(0, 1), (dir / "out/named.dxf").string());
}

}  // namespace

namespace {

TEST_F(PageTest, PreviousSettingsAreReadAtTheFirstShowingAndWrittenWhenTheViewGoes) {
  const fs::path file = dir / "previous.txt";
  const fs::path a = Fixture("a.txt", "x");
  kxtest::WriteBytes(file, "6;1;1;-999;4;1;0;0;3\n6;3;1;35;4;1;0;0;7\n1;0;1;1;" + a.string() + ";" +
                               (dir / "a_out.txt").string() + "\n");
  app.PreviousSettingsPath = CPlainString(file.string());
  app.Previous_trans = 1;
  Open();
  EXPECT_EQ(app.SettingsChosen, 1);
  EXPECT_EQ(view->Core().Settings().source.type, CT_BL);
  EXPECT_EQ(view->Core().Settings().target.zone, 35);
  ASSERT_EQ(Grid()->GetItemCount(), 1);
  EXPECT_EQ(Cell(0, 1), (dir / "a_out.txt").string());
  EXPECT_EQ(Page()->RowRecord(0)->InputSwap, 1);
  EXPECT_TRUE(Page()->TransformButton()->isEnabled());

  {
    WorkingSettings ws = view->Core().Settings();
    ws.target.zone = 34;
    view->Core().SetSettings(ws);
  }
  fs::remove(file);
  frame.reset();  // the view goes with its frame
  const std::string written = kxtest::ReadBytes(file);
  // The first showing takes the angle formats and the ellipsoids from the
  // application after the file was read.
  EXPECT_EQ(written.substr(0, written.find('\n', written.find('\n') + 1) + 1),
            "6;1;1;-999;4;1;0;0;7\n6;3;1;34;2;1;0;0;7\n");
  EXPECT_NE(written.find(";" + (dir / "a_out.txt").string() + "\n"), std::string::npos);
}

TEST_F(PageTest, CtrlShiftQRunsTheDeveloperTestIntoTheWorkFolder) {
  app.TempDir = work.path();
  Open();
  // A target whose description other programs place right.
  {
    WorkingSettings ws = view->Core().Settings();
    ws.target.system = CS_BGS2005;
    ws.target.type = CT_UTM;
    ws.target.zoneWidth = ZW_6DEGREE;
    ws.target.zone = 35;
    view->Core().SetSettings(ws);
  }
  const fs::path before = fs::current_path();
  fs::current_path(dir.path());
  QApplication::setActiveWindow(frame.get());
  Page()->BrowseButton()->setFocus();
  QTest::keyClick(Page()->BrowseButton(), Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
  fs::current_path(before);
  // Nothing in the current folder; the files in the work folder.
  EXPECT_TRUE(fs::is_empty(dir.path()));
  bool prj = false, ttt = false;
  for (const auto& e : fs::directory_iterator(work.path())) {
    prj = prj || e.path().extension() == ".prj";
    ttt = ttt || e.path().extension() == ".ttt";
  }
  EXPECT_TRUE(prj);
  EXPECT_TRUE(ttt);
}

}  // namespace

namespace {

TEST_F(PageTest, FileFormatRunsTheComposerOnACopyForTheSelectedRow) {
  Open();
  const fs::path a = Fixture("a.txt", "x"), b = Fixture("b.txt", "x");
  Browse({a, b}, 1);
  SelectRows({1});
  std::vector<std::string> files;
  int kindSeen = -1, typeSeen = -1;
  bool accept = true;
  prompts.runComposer = [&](QWidget*, FieldFormat& format, int* useDefined, const fs::path& file) {
    files.push_back(file.string());
    kindSeen = format.fileKind;
    typeSeen = format.coordType;
    FieldDef def;
    def.name = "N";
    AddFieldDef(format, def);
    format.defined = 1;
    *useDefined = accept ? 1 : 0;
  };
  ASSERT_TRUE(Page()->FileFormatButton()->isEnabled());
  Page()->FileFormatButton()->click();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0], b.string());
  EXPECT_EQ(kindSeen, FF_ASCII);
  EXPECT_EQ(typeSeen, view->Core().Settings().source.type);
  EXPECT_EQ(app.UseDefinedFormat, 1);
  EXPECT_EQ(app.DefinedFieldFormat.fields.GetCount(), 1u);
  EXPECT_EQ(app.DefinedFieldFormat.defined, 1);

  // Not accepted: the defined format is reset.
  accept = false;
  Page()->OnFileFormat();
  EXPECT_EQ(app.UseDefinedFormat, 0);
  EXPECT_EQ(app.DefinedFieldFormat.fields.GetCount(), 0u);
  EXPECT_EQ(app.DefinedFieldFormat.defined, 0);
}

}  // namespace

namespace {

TEST_F(PageTest, TheFrameHandsTheViewItsCommandsAndLanguageChanges) {
  Open();
  int runs = 0;
  prompts.chooseSettings = [&](TransformSettings&) {
    ++runs;
    return false;
  };
  EXPECT_TRUE(frame->OnCommand(ID_OPTIONS));
  EXPECT_EQ(runs, 1);
  app.engbul = 0;
  frame->RefreshViewLanguage();
  EXPECT_EQ(view->Sheet()->tabText(0), QString::fromUtf8("Трансформация"));
  EXPECT_EQ(Page()->BrowseButton()->text(), QString::fromUtf8("Избери..."));
  EXPECT_EQ(Grid()->GetList()->GetColumnText(3).View(), std::string(kx::Text(kx::TextId::PageAccuracyColumn, 0)));
}

}  // namespace
