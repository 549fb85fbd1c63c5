// Texts as the database stores them, whatever they begin with: a leading U+FEFF
// is a character of the text, not a byte order mark, in every view, in the
// workbook and through a Save.
#include "window/Form1.h"
#include "editor/RecordEditor.h"
#include "export/ExcelExport.h"
#include "widgets/DataGrid.h"
#include "database/DataSource.h"
#include "support/ControlDriver.h"
#include "support/EditorDriver.h"
#include "support/MessageRecorder.h"
#include "support/TestHome.h"
#include "support/WorkbookReader.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ldg;

namespace {

// Fields a2.. of the first record: the stored bytes and the text they hold (built
// from views: QString::fromUtf16 drops a leading U+FEFF too).
const struct {
    const char* hex;
    QString text;
} kFields[] = {
    {"EFBBBF78", QStringView(u"\uFEFFx").toString()},
    {"EFBBBFEFBBBF78EFBBBF", QStringView(u"\uFEFF\uFEFFx\uFEFF").toString()},
    {"EFBBBF", QStringView(u"\uFEFF").toString()},
    {"EFBBBF5F78", QStringView(u"\uFEFF_x").toString()},  // not plain: the export's slower way
    {"78EFBBBF79", QStringView(u"x\uFEFFy").toString()},
};

// Account 1 with that record and a second one, shown on its tab with the first current.
struct Fixture {
    test::TestHome home;
    test::MessageRecorder messages;
    std::unique_ptr<Form1> form;

    Fixture()
    {
        QDir(home.homeFolder()).mkpath(QStringLiteral("Documents"));
        home.addRecords(1, {{"r1"}, {"r2"}});
        for (std::size_t i = 0; i < std::size(kFields); ++i)
            home.execute(QStringLiteral("UPDATE table1 SET a%1 = CAST(x'%2' AS TEXT) WHERE a1 = 'r1'")
                             .arg(i + 2)
                             .arg(QLatin1String(kFields[i].hex)));
        form = std::make_unique<Form1>();
        form->show();
        messages.clear();
    }
    Account& account() { return form->account(1); }
    DataGrid& grid() { return *account().grid; }

    // Field a<k> of the first record as stored, in hex.
    QString storedHex(int k, int record = 1) const
    {
        sqlite3* db = nullptr;
        sqlite3_open(home.databaseFile().toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT hex(a%1) FROM table1 WHERE a21 = %2").arg(k).arg(record).toUtf8(),
                           -1, &st, nullptr);
        QString hex = sqlite3_step(st) == SQLITE_ROW ? QString::fromLatin1(
                                                            reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                                                      : QStringLiteral("<none>");
        sqlite3_finalize(st);
        sqlite3_close(db);
        return hex;
    }
};

QStringList gridTexts(Fixture& fx)
{
    QStringList texts;
    const QAbstractItemModel* model = fx.grid().view()->model();
    for (int k = 0; k < kUserFieldCount; ++k)
        texts << model->index(0, k).data().toString();
    return texts;
}

// The record detail's lines are "<caption>: <value> ", joined by carriage returns.
QStringList detailTexts(Fixture& fx)
{
    QTableView* view = fx.grid().view();
    const QPoint at = view->visualRect(view->model()->index(0, 0)).center();
    test::doubleClick(view->viewport(), at);
    if (fx.messages.shown().size() != 1)
        return {"<no record detail>"};
    const QStringList lines = fx.messages.shown()[0].text.split(QLatin1Char('\r'));
    QStringList texts;
    for (int k = 0; k < lines.size(); ++k) {
        const QString prefix = fx.grid().columnCaption(k) + QStringLiteral(": ");
        texts << lines[k].mid(prefix.size()).chopped(1);
    }
    return texts;
}

QStringList editorTexts(Fixture& fx)
{
    const auto editor = test::openEditor(*fx.form, RecordEditorMode::Update);
    return editor ? test::boxTexts(*editor) : QStringList{"<no editor>"};
}

QStringList exportTexts(Fixture& fx)
{
    QStringList paths;
    setWorkbookOpener([&paths](const QString& path) {
        paths << path;
        return true;
    });
    ExportToExcel(*fx.form, fx.account());
    setWorkbookOpener([](const QString&) { return true; });
    if (paths.size() != 1)
        return {"<no workbook>"};
    return test::readWorkbook(paths[0])[0].rowTexts(2);
}

}  // namespace

TEST(StoredTexts, EveryViewAndTheWorkbookShowATextAsItIsStored)
{
    const struct {
        const char* view;
        std::function<QStringList(Fixture&)> texts;
    } views[] = {
        {"grid", gridTexts},
        {"record detail", detailTexts},
        {"editor", editorTexts},
        {"workbook", exportTexts},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.view);
        Fixture fx;
        const QStringList texts = v.texts(fx);
        ASSERT_EQ(texts.size(), kUserFieldCount) << texts.join('|').toStdString();
        EXPECT_EQ(texts[0].toStdString(), "r1");
        for (std::size_t i = 0; i < std::size(kFields); ++i)
            EXPECT_EQ(texts[int(i) + 1].toStdU16String(), kFields[i].text.toStdU16String()) << kFields[i].hex;
        EXPECT_TRUE(fx.messages.warnings().isEmpty()) << fx.messages.warnings().join('|').toStdString();
    }
}

// A box the user changes is saved with what it shows; the boxes left alone keep
// their fields as they were.
TEST(StoredTexts, ASaveKeepsTheTextTheBoxShowsByteForByte)
{
    Fixture fx;
    const auto editor = test::openEditor(*fx.form, RecordEditorMode::Update);
    ASSERT_TRUE(editor);
    QLineEdit* box = editor->box(2);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, "y");

    QTest::mouseClick(editor->com4, Qt::LeftButton);

    EXPECT_TRUE(fx.messages.warnings().isEmpty()) << fx.messages.warnings().join('|').toStdString();
    EXPECT_EQ(fx.storedHex(2), "EFBBBF7879");
    for (std::size_t i = 1; i < std::size(kFields); ++i)
        EXPECT_EQ(fx.storedHex(int(i) + 2), kFields[i].hex);
    EXPECT_EQ(fx.grid().view()->model()->index(0, 1).data().toString().toStdU16String(), u"\uFEFFxy");
}
