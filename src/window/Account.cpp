/*
 * Holds what the three account windows share. It gives the fixed spec of each account (number,
 * table, title, company and the captions of its first seven columns) and default captions for the
 * columns after those. It finds a grid column by its caption and labels controls with their inner
 * tab's name. It also reloads a grid's data source and builds the text shown when the database
 * cannot be read. Errors come back as a string, empty on success.
 */
#include "window/Account.h"

#include "widgets/DataGrid.h"
#include "database/DataSource.h"

#include <QTabWidget>

namespace ldg {

void describeOnPage(QWidget* control, const Account& account, InnerPage page, const QString& what)
{
    // The description is prefixed with the inner tab's current caption, so the same field on two
    // pages is told apart.
    control->setAccessibleDescription(account.innerStrip->tabText(page) + QStringLiteral(": ") + what);
}

const std::array<AccountSpec, 3>& accountSpecs()
{
    // Numbered 1 to 3, each with its table name, window title, company name and seven column
    // captions.
    static const std::array<AccountSpec, 3> specs{{
        {1, QStringLiteral("table1"), QStringLiteral("Stock Account"),
         QStringLiteral("Arvel's Hardware and Software Company"),
         {QStringLiteral("Stock Code"), QStringLiteral("Stock Name"), QStringLiteral("Stock Piece"),
          QStringLiteral("Stock Entry Date"), QStringLiteral("Stock Statement"), QStringLiteral("Stock Buy Price"),
          QStringLiteral("Stock Sale Price")}},
        {2, QStringLiteral("table2"), QStringLiteral("Seller Account"),
         QStringLiteral("Bodri's Hardware and Software Company"),
         {QStringLiteral("Seller Code"), QStringLiteral("Seller's Name"), QStringLiteral("Seller's Surname"),
          QStringLiteral("Seller Company's Name"), QStringLiteral("Seller's Address"),
          QStringLiteral("Seller's Telephone"), QStringLiteral("Seller's Mobile Telephone")}},
        {3, QStringLiteral("table3"), QStringLiteral("Customer Account"),
         QStringLiteral("Cendro's Hardware and Software Company"),
         {QStringLiteral("Customer Code"), QStringLiteral("Customer's Name"), QStringLiteral("Customer's Surname"),
          QStringLiteral("Customer Company's Name"), QStringLiteral("Customer's Address"),
          QStringLiteral("Customer's Telephone"), QStringLiteral("Customer's Mobile Telephone")}},
    }};
    return specs;
}

QString accountSection(const QString& stem, int number)
{
    return stem + QString::number(number);
}

QString defaultColumnCaption(const AccountSpec& spec, int k)
{
    // k counts from 1. Example: k = 3 takes the third caption, and k = 8 gives "No Title1".
    if (k <= int(spec.firstColumnCaptions.size()))
        return spec.firstColumnCaptions[std::size_t(k - 1)];
    return QStringLiteral("No Title%1").arg(k - 7);
}

int columnByCaption(const DataGrid& grid, const QString& caption)
{
    // Only the user columns are searched. The first match wins, and -1 means no column has that
    // caption.
    for (int column = 0; column < kUserFieldCount; ++column)
        if (grid.columnCaption(column) == caption)
            return column;
    return -1;
}

QString requery(DataGrid* grid, DataSource* source, const RecordQuery& query)
{
    // The grid is detached while the statement changes. After a failed refresh it stays detached.
    grid->setDataSource(nullptr);
    source->setRecordSource(query);
    if (QString error = source->refresh(); !error.isEmpty())
        return error;
    grid->setDataSource(source);
    return {};
}

QString loadWholeResult(DataSource& source, const RecordQuery& query)
{
    source.setRecordSource(query);
    return source.refreshWhole();  // a failure brings the previous statement back itself
}

QString databaseFailureText(const QString& databasePath, const QString& reason)
{
    // The '\r' splits the message into two parts; the message box shows each part on its own line.
    return QStringLiteral("The Database Could Not Be Read ! ") + QLatin1Char('\r') + databasePath +
           QStringLiteral(" : ") + reason + QLatin1Char(' ');
}

}  // namespace ldg
