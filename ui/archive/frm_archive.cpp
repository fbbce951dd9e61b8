// The form runs each search and the final reading on the window's thread
// under the connection's timeouts (libpq's connect_timeout, the server's
// statement_timeout), so no step waits for ever; each failure is one line
// in the form's status, without the password.
#include "ui/archive/frm_archive.h"

#include "ui/archive/archive_connect.h"
#include "ui/platform/app_info.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orv::ui {
namespace {

// The list's columns, as orv-calc archive search names them.
const QStringList kColumns = {QStringLiteral("Id"),           QStringLiteral("ClubNo"),
                              QStringLiteral("Serial"),       QStringLiteral("Lot"),
                              QStringLiteral("Revision"),     QStringLiteral("Published by"),
                              QStringLiteral("Published at"), QStringLiteral("Signed off by"),
                              QStringLiteral("Signed off at")};

// The heads a search lists unless the user asks for more.
constexpr int kShownHeads = 1000;

// The field gets a fixed object name and is owned by parent, which deletes it along with itself.
QLineEdit* Field(QWidget* parent, const char* name, const QString& placeholder = {})
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setPlaceholderText(placeholder);
    return field;
}

// A filter typed, or none when the box is empty.
std::optional<std::string> Typed(const QLineEdit* field)
{
    // Surrounding spaces are dropped before the test, so a box holding only spaces sets no filter,
    // and " A7 " filters on "A7".
    const QString text = field->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
}

} // namespace

frmArchive::frmArchive(Dialogs& dialogs, QString conninfo, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
    , m_conninfo(std::move(conninfo))
    , txtLab(Field(this, "txtLab"))
    , txtLot(Field(this, "txtLot"))
    , txtClubNo(Field(this, "txtClubNo"))
    , txtSerial(Field(this, "txtSerial"))
    , txtSince(Field(this, "txtSince", QStringLiteral("YYYY-MM-DD")))
    , txtUntil(Field(this, "txtUntil", QStringLiteral("YYYY-MM-DD")))
    , txtInstrument(Field(this, "txtInstrument"))
    , txtPublishedBy(Field(this, "txtPublishedBy"))
    , chkSignedOff(new QCheckBox(QStringLiteral("Si&gned off only"), this))
    , spnLimit(new QSpinBox(this))
    , cmdSearch(new QPushButton(QStringLiteral("&Search"), this))
    , lstHeads(new QTreeWidget(this))
    , lblStatus(new QLabel(this))
    , cmdOpen(new QPushButton(QStringLiteral("&Open"), this))
{
    setObjectName(QStringLiteral("frmArchive"));
    setWindowTitle(QStringLiteral("Open from Archive - ") + kApplicationTitle);
    chkSignedOff->setObjectName(QStringLiteral("chkSignedOff"));
    spnLimit->setObjectName(QStringLiteral("spnLimit"));
    // Zero is shown as "all" through the special value text, and EnteredFilters leaves the limit
    // unset for it.
    spnLimit->setRange(0, 1'000'000);
    spnLimit->setSpecialValueText(QStringLiteral("all"));
    spnLimit->setValue(kShownHeads);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // As the default button, Search is what Enter in any filter box triggers.
    cmdSearch->setDefault(true);
    cmdOpen->setObjectName(QStringLiteral("cmdOpen"));
    // Open waits for a selection; the itemSelectionChanged handler below turns it on while at
    // least one row is selected.
    cmdOpen->setEnabled(false);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lstHeads->setObjectName(QStringLiteral("lstHeads"));
    lstHeads->setHeaderLabels(kColumns);
    lstHeads->setRootIsDecorated(false);
    lstHeads->setUniformRowHeights(true);
    // Several rows may be selected at once, and cmdOpen_Click asks for every selected id in one
    // reading.
    lstHeads->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstHeads->setAllColumnsShowFocus(true);

    auto* filters = new QGridLayout;
    // Each logical column takes two grid columns, label then field: place(3, 1, ...) puts the
    // label in grid column 2 and the field in column 3. The buddy makes the label's & key move
    // focus to the field.
    const auto place = [filters, this](int row, int column, const QString& label, QWidget* field) {
        auto* name = new QLabel(label, this);
        name->setBuddy(field);
        filters->addWidget(name, row, column * 2);
        filters->addWidget(field, row, column * 2 + 1);
    };
    place(0, 0, QStringLiteral("&Lab:"), txtLab);
    place(0, 1, QStringLiteral("Lo&t:"), txtLot);
    place(1, 0, QStringLiteral("&ClubNo:"), txtClubNo);
    place(1, 1, QStringLiteral("Se&rial:"), txtSerial);
    place(2, 0, QStringLiteral("Published s&ince:"), txtSince);
    place(2, 1, QStringLiteral("Published &until:"), txtUntil);
    place(3, 0, QStringLiteral("&Instrument:"), txtInstrument);
    place(3, 1, QStringLiteral("Published &by:"), txtPublishedBy);
    place(4, 0, QStringLiteral("At &most:"), spnLimit);
    // The check box sits in the field column of the second pair, beside the limit, with Search
    // below it.
    filters->addWidget(chkSignedOff, 4, 3);
    filters->addWidget(cmdSearch, 5, 3, Qt::AlignRight);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOpen, QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Open reads the heads before the form closes: accepted only then.
    connect(cmdOpen, &QPushButton::clicked, this, &frmArchive::cmdOpen_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmArchive::cmdSearch_Click);
    connect(lstHeads, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdOpen->setEnabled(!lstHeads->selectedItems().isEmpty()); });
    // A double-click runs the same code as Open; the clicked item is ignored and the current
    // selection is read instead.
    connect(lstHeads, &QTreeWidget::itemDoubleClicked, this, &frmArchive::cmdOpen_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(lstHeads, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(buttons);
    // The starting size follows the font: 130 average characters wide and 32 lines high.
    resize(fontMetrics().averageCharWidth() * 130, fontMetrics().height() * 32);
}

void frmArchive::Say(const QString& line) { lblStatus->setText(line); }

// Every filter is gathered first and the dates are checked last; the first bad date, since before
// until, gets the status line and the focus, and nothing is searched. Only the shape is checked,
// four, two and two digits, so a month of 13 passes here.
std::optional<archive::Filters> frmArchive::EnteredFilters()
{
    archive::Filters filters;
    filters.lab = Typed(txtLab);
    filters.lot = Typed(txtLot);
    filters.clubNo = Typed(txtClubNo);
    filters.serial = Typed(txtSerial);
    filters.since = Typed(txtSince);
    filters.until = Typed(txtUntil);
    filters.instrument = Typed(txtInstrument);
    filters.publishedBy = Typed(txtPublishedBy);
    filters.signedOff = chkSignedOff->isChecked();
    if (spnLimit->value() > 0)
        filters.limit = spnLimit->value();
    static const QRegularExpression kDate(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    for (const auto& [name, field] :
         {std::pair{"Published since", txtSince}, std::pair{"Published until", txtUntil}}) {
        const QString text = field->text().trimmed();
        if (!text.isEmpty() && !kDate.match(text).hasMatch()) {
            Say(QStringLiteral("%1: \"%2\" is not a date (YYYY-MM-DD).")
                    .arg(QLatin1String(name), text));
            field->setFocus();
            return std::nullopt;
        }
    }
    return filters;
}

// The open connection is reused while Alive; otherwise a new one is made, which may ask for the
// password again. False means only that the prompt was cancelled, since ConnectToArchive throws
// for every other failure and the exception reaches Run's handler.
bool frmArchive::Connected()
{
    if (!m_connection || !m_connection->Alive())
        m_connection = ConnectToArchive(this, m_dialogs, m_conninfo);
    return m_connection.has_value();
}

// The connection step sits inside the try so its failures also become a status line. The wait
// cursor is set only after Connected returns, so it is not shown over a password prompt.
template <typename Work> bool frmArchive::Run(Work work)
{
    try {
        if (!Connected()) {
            Say(QStringLiteral("No password was given; nothing was read from the archive."));
            return false;
        }
        const WaitingForArchive waiting;
        work(*m_connection);
        return true;
    } catch (const std::exception& error) {
        // A dead connection is dropped so the next search reconnects; a live one, say after a
        // rejected statement, is kept for reuse.
        if (m_connection && !m_connection->Alive())
            m_connection.reset();
        Say(ArchiveFailureText(error));
        return false;
    }
}

void frmArchive::cmdSearch_Click()
{
    const std::optional<archive::Filters> filters = EnteredFilters();
    if (!filters)
        return;
    // The old rows go before the search runs, so a failed search leaves the list empty rather than
    // showing stale heads.
    lstHeads->clear();
    Run([this, &filters](archive::Connection& connection) {
        const std::vector<archive::HeadSummary> found = archive::Search(connection, *filters);
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(found.size()));
        for (const archive::HeadSummary& head : found) {
            QStringList cells;
            // The nine cells follow kColumns in order, revision being the only number; the id
            // lands in column 0, where cmdOpen_Click reads it.
            for (const std::string* text : {&head.id, &head.clubNo, &head.serial, &head.lot})
                cells << QString::fromStdString(*text);
            cells << QString::number(head.revision);
            for (const std::string* text :
                 {&head.publishedBy, &head.publishedAt, &head.signedBy, &head.signedAt})
                cells << QString::fromStdString(*text);
            items << new QTreeWidgetItem(cells);
        }
        lstHeads->addTopLevelItems(items);
        for (int column = 0; column < kColumns.size(); ++column)
            lstHeads->resizeColumnToContents(column);
        // Exactly one head gets the singular; zero reads as "0 heads found."
        Say(found.size() == 1 ? QStringLiteral("1 head found.")
                              : QStringLiteral("%1 heads found.").arg(found.size()));
    });
}

void frmArchive::cmdOpen_Click()
{
    // Only the ids of the selected rows are set; every other field of the Filters is left as
    // constructed.
    archive::Filters chosen;
    for (const QTreeWidgetItem* item : lstHeads->selectedItems())
        chosen.ids.push_back(item->text(0).toStdString());
    if (chosen.ids.empty())
        return;
    // m_taken is set only when Pull returns; if it throws, Run shows the failure and the form
    // stays open.
    const bool taken = Run([this, &chosen](archive::Connection& connection) {
        m_taken = archive::Pull(connection, chosen);
    });
    if (taken)
        accept();
}

} // namespace orv::ui
