#include "notebook/site_page.h"

#include "notebook/site_editor.h"
#include "notebook/symbol_box.h"
#include "platform/control_names.h"
#include "platform/paper.h"
#include "platform/text_order.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kelpo {
namespace {

using E = SiteEditor;

const char *const kFieldProperty = "kelpoField";

// The sketch box: the site's picture scaled to the box, keeping its shape.
class SketchBox : public QLabel {
  public:
    explicit SketchBox(QWidget *parent) : QLabel(parent)
    {
        setFrameShape(QFrame::Box);
        setMinimumSize(40, 40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    void setPictureData(const QByteArray &data)
    {
        image_ = data.isEmpty() ? QImage() : QImage::fromData(data);
        update();
    }
    QSize sizeHint() const override { return {120, 90}; }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (image_.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect area = contentsRect().adjusted(2, 2, -2, -2);
        QSize size = image_.size().scaled(area.size(), Qt::KeepAspectRatio);
        const QRect target(
            area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
        p.drawImage(target, image_);
    }

  private:
    QImage image_;
};

// The item of a unit picker that is the same text as the site's unit ("feet"
// shows as Feet); -1 when there is none.
int indexOfSame(const QComboBox *cbo, const QString &text)
{
    for (int i = 0; i < cbo->count(); ++i)
        if (SameText(cbo->itemText(i), text))
            return i;
    return -1;
}

} // namespace

SitePage::SitePage(SiteEditor &editor, QWidget *parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("SitePage"));
    setAutoFillBackground(false);
    buildForm();
    if (editor_.bookReadOnly())
        showReadOnly();

    connect(&editor_, &SiteEditor::fieldsChanged, this, &SitePage::refreshFields);
    connect(&editor_, &SiteEditor::stateChanged, this, &SitePage::refreshState);
    connect(&editor_, &SiteEditor::listsChanged, this, &SitePage::refreshLists);
    connect(&editor_, &SiteEditor::areaListChanged, this, &SitePage::refreshAreaList);
    connect(&editor_, &SiteEditor::focusRequested, this, &SitePage::focusField);
    refreshLists();
    refreshFields();
    refreshState();
}

void SitePage::buildForm()
{
    // Entry boxes written on the paper: no box, a ruled line under the text.
    setStyleSheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit { background: transparent; border: none; border-bottom: 1px solid #7C93B5;"
        " color: #101828; }"
        "QLineEdit:focus, QPlainTextEdit:focus { background: rgba(255,255,255,150); }"
        "QLineEdit[readOnly=\"true\"] { color: #3A3A3A; }"
        "QPlainTextEdit { border: 1px solid #B7C6DA; }"
        "QLabel#label { color: #1F356B; font-style: italic; }"));

    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("label"));
        return l;
    };

    QList<QWidget *> order; // keyboard order, as the form is read
    auto lineEdit = [&](int index) {
        auto *le = new QLineEdit(this);
        le->setObjectName(indexed("tbxResults", index));
        le->setToolTip(E::tooltip(index));
        le->setProperty(kFieldProperty, index);
        le->installEventFilter(this);
        connect(le, &QLineEdit::textEdited, this, [this, index](const QString &t) { editor_.setText(index, t); });
        fields_[size_t(index)] = le;
        order << le;
        return le;
    };

    static const char *const pickerNames[4] = {"cboArea", "cboCategory", "cboSubCat", "cboSiteType"};
    auto groupingSlot = [&](int index) {
        auto *stack = new QStackedWidget(this);
        QLineEdit *le = lineEdit(index);
        le->setReadOnly(true); // changed through the pickers only
        auto *cbo = new QComboBox(this);
        cbo->setObjectName(QLatin1String(pickerNames[index]));
        cbo->setToolTip(E::pickerTooltip(index));
        cbo->setEditable(true);
        cbo->setInsertPolicy(QComboBox::NoInsert);
        order << cbo;
        connect(cbo, &QComboBox::editTextChanged, this, [this, index](const QString &t) {
            if (!refreshing_)
                editor_.setPickerText(index, t);
        });
        connect(cbo, &QComboBox::activated, this, [this, index, cbo](int i) {
            if (!refreshing_)
                editor_.choosePickerItem(index, cbo->itemText(i));
        });
        stack->addWidget(le);
        stack->addWidget(cbo);
        stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        groupingSlots_[size_t(index)] = stack;
        pickers_[size_t(index)] = cbo;
        return stack;
    };

    auto unitPicker = [&](int unit) {
        auto *cbo = new QComboBox(this);
        cbo->setObjectName(indexed("cboUOM1", unit));
        cbo->setToolTip(E::unitTooltip(unit));
        connect(cbo, &QComboBox::activated, this, [this, unit, cbo](int i) {
            if (!refreshing_)
                editor_.pickUnit(unit, cbo->itemText(i));
        });
        units_[size_t(unit)] = cbo;
        order << cbo;
        return cbo;
    };

    auto *outer = new QVBoxLayout(this);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    outer->setContentsMargins(em * 4, em, em * 2, em);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(em / 2);
    grid->setVerticalSpacing(em / 3);
    outer->addLayout(grid);

    // Groupings: Region and Area, Rating and Type.
    grid->addWidget(label(E::label(E::Region)), 0, 0);
    grid->addWidget(groupingSlot(E::Region), 0, 1, 1, 3);
    grid->addWidget(label(E::label(E::Area)), 0, 4);
    grid->addWidget(groupingSlot(E::Area), 0, 5, 1, 3);
    grid->addWidget(label(E::label(E::Rating)), 1, 0);
    grid->addWidget(groupingSlot(E::Rating), 1, 1, 1, 3);
    grid->addWidget(label(E::label(E::SiteType)), 1, 4);
    grid->addWidget(groupingSlot(E::SiteType), 1, 5, 1, 3);

    // Name and site number.
    grid->addWidget(label(E::label(E::Name)), 2, 0);
    grid->addWidget(lineEdit(E::Name), 2, 1, 1, 5);
    grid->addWidget(label(E::label(E::ID)), 2, 6);
    QLineEdit *id = lineEdit(E::ID);
    id->setReadOnly(true);
    id->setFocusPolicy(Qt::ClickFocus);
    order.removeOne(id);
    grid->addWidget(id, 2, 7);

    // Loran fix.
    grid->addWidget(label(E::label(E::TD1)), 3, 0);
    QLineEdit *td1 = lineEdit(E::TD1);
    td1->setPlaceholderText(QStringLiteral("12345.78"));
    grid->addWidget(td1, 3, 1, 1, 2);
    grid->addWidget(label(E::label(E::TD2)), 3, 3);
    QLineEdit *td2 = lineEdit(E::TD2);
    td2->setPlaceholderText(QStringLiteral("12345.78"));
    grid->addWidget(td2, 3, 4, 1, 2);
    grid->addWidget(label(E::label(E::GRI)), 3, 6);
    grid->addWidget(lineEdit(E::GRI), 3, 7);

    // Position with its hemisphere letters.
    auto position = [&](int field, int hemisphere) {
        auto *row = new QHBoxLayout;
        QLineEdit *pos = lineEdit(field);
        pos->setPlaceholderText(QStringLiteral("dd mm ss.ss"));
        QLineEdit *hem = lineEdit(hemisphere);
        hem->setMaxLength(1);
        hem->setMaximumWidth(em * 2);
        row->addWidget(pos, 1);
        row->addWidget(hem);
        return row;
    };
    grid->addWidget(label(E::label(E::LAT)), 4, 0);
    grid->addLayout(position(E::LAT, E::L1), 4, 1, 1, 2);
    grid->addWidget(label(E::label(E::LON)), 4, 3);
    grid->addLayout(position(E::LON, E::L2), 4, 4, 1, 2);

    // Depth and distance with their units; the unit fields themselves stay hidden.
    grid->addWidget(label(E::label(E::Depth)), 5, 0);
    grid->addWidget(lineEdit(E::Depth), 5, 1);
    grid->addWidget(unitPicker(E::DepthUnit), 5, 2);
    grid->addWidget(label(E::label(E::Distance)), 5, 3);
    grid->addWidget(lineEdit(E::Distance), 5, 4);
    grid->addWidget(unitPicker(E::DistanceUnit), 5, 5);
    grid->addWidget(label(E::label(E::From)), 5, 6);
    grid->addWidget(lineEdit(E::From), 5, 7);
    for (int hidden : {E::DepthType, E::DistanceType}) {
        QLineEdit *le = lineEdit(hidden);
        le->setReadOnly(true);
        le->hide();
        order.removeOne(le);
    }

    // Water body, chart and source.
    grid->addWidget(label(E::label(E::WaterBody)), 6, 0);
    grid->addWidget(lineEdit(E::WaterBody), 6, 1, 1, 5);
    grid->addWidget(label(E::label(E::Chart)), 6, 6);
    grid->addWidget(lineEdit(E::Chart), 6, 7);
    grid->addWidget(label(E::label(E::Source)), 7, 0);
    grid->addWidget(lineEdit(E::Source), 7, 1, 1, 5);
    auto *source = new QPushButton(QStringLiteral("!"), this);
    source->setObjectName(QStringLiteral("btnSource"));
    source->setToolTip(QStringLiteral("Source Details"));
    source->setMaximumWidth(em * 3);
    connect(source, &QPushButton::clicked, this, &SitePage::sourceDetailsRequested);
    grid->addWidget(source, 7, 6);
    order << source;

    // Check boxes: three flags, then the two "Calculated" ones behind their label.
    auto *checks = new QHBoxLayout;
    for (int i = 0; i < E::kCheckCount; ++i) {
        if (i == E::Calc)
            checks->addWidget(label(QStringLiteral(" Calculated: ")));
        auto *cb = new QCheckBox(E::checkCaption(i), this);
        cb->setObjectName(indexed("SSCheck1", i));
        cb->setToolTip(E::checkTooltip(i));
        connect(cb, &QCheckBox::clicked, this, [this, i](bool on) { editor_.setChecked(i, on); });
        checks_[size_t(i)] = cb;
        checks->addWidget(cb);
        order << cb;
    }
    auto *calculate = new QPushButton(QStringLiteral("Ca&lculate"), this);
    calculate->setObjectName(QStringLiteral("btnCalculate"));
    calculate->setToolTip(QStringLiteral("Calculate the Lat/Lon from the TDs, or the TDs from the Lat/Lon"));
    connect(calculate, &QPushButton::clicked, this, &SitePage::calculateRequested);
    checks->addWidget(calculate);
    order << calculate;
    checks->addStretch(1);
    grid->addLayout(checks, 8, 0, 1, 8);
    for (int c : {1, 4, 7})
        grid->setColumnStretch(c, 1);

    // Symbols, sketch and notes.
    auto *lower = new QHBoxLayout;
    auto *symbolColumn = new QVBoxLayout;
    for (int b = 0; b < 2; ++b) {
        auto *box = new SymbolBox(this);
        box->setObjectName(indexed("Lead1", b));
        box->setFixedSize(em * 4, em * 4);
        connect(box, &SymbolBox::symbolDropped, this,
                [this, b](int number, const QImage &picture) { editor_.dropSymbol(b, number, picture); });
        connect(box, &SymbolBox::clicked, this, &SitePage::symbolToolboxRequested);
        symbols_[size_t(b)] = box;
        symbolColumn->addWidget(box);
    }
    symbolColumn->addStretch(1);
    lower->addLayout(symbolColumn);
    auto *notes = new QPlainTextEdit(this);
    notes->setObjectName(indexed("tbxResults", E::Notes));
    notes->setToolTip(E::tooltip(E::Notes));
    notes->setProperty(kFieldProperty, int(E::Notes));
    notes->setTabChangesFocus(true);
    notes->installEventFilter(this);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        if (!refreshing_)
            editor_.setText(E::Notes, notes->toPlainText());
    });
    fields_[E::Notes] = notes;
    order << notes;
    lower->addWidget(notes, 3);
    sketch_ = new SketchBox(this);
    sketch_->setObjectName(QStringLiteral("Lead2"));
    sketch_->setToolTip(QStringLiteral("Sketch-Scaled site image"));
    lower->addWidget(sketch_, 2);
    outer->addLayout(lower, 1);

    // Buttons.
    auto *buttons = new QHBoxLayout;
    auto button = [&](const QString &name, const QString &text, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        buttons->addWidget(b);
        order << b;
        return b;
    };
    add_ = button(QStringLiteral("btnAdd(0)"), QStringLiteral("&Add"), QStringLiteral("Add/Save site"));
    delete_ = button(QStringLiteral("btnDel(0)"), QStringLiteral("&Delete"), QStringLiteral("Delete site record."));
    delete_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    cancel_ = button(QStringLiteral("btnCancel(0)"), QStringLiteral("&Cancel"), QStringLiteral("Cancel changes"));
    cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    buttons->addStretch(1);
    auto *site = button(QStringLiteral("btnSite"), QStringLiteral("Structure"), QStringLiteral("Open Structure box"));
    auto *log = button(QStringLiteral("btnLog"), QStringLiteral("Log"), QStringLiteral("Open Log Book"));
    auto *sketch = button(QStringLiteral("btnSketch"), QStringLiteral("Sketch"), QString());
    auto *plot = button(QStringLiteral("btnPlot"), QStringLiteral("Plot"), QString());
    auto *tides = button(QStringLiteral("btnTides"), QStringLiteral("Tides"),
                         QStringLiteral("Tides, sun, moon and solunar periods of the site's day"));
    outer->addLayout(buttons);
    // Add turns into Save and Delete hides while a site is pending; the row
    // keeps its places so that a click lands on the button it landed on before.
    QSizePolicy keep = delete_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    delete_->setSizePolicy(keep);

    connect(add_, &QPushButton::clicked, &editor_, &SiteEditor::addOrSave);
    connect(delete_, &QPushButton::clicked, &editor_, &SiteEditor::deleteSite);
    connect(cancel_, &QPushButton::clicked, &editor_, &SiteEditor::cancel);
    connect(site, &QPushButton::clicked, this, &SitePage::siteDetailsRequested);
    connect(log, &QPushButton::clicked, this, &SitePage::logRequested);
    connect(sketch, &QPushButton::clicked, this, &SitePage::sketchRequested);
    connect(plot, &QPushButton::clicked, this, &SitePage::plotRequested);
    connect(tides, &QPushButton::clicked, this, &SitePage::tidesRequested);

    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    fitRightColumn();
}

// A Book opened read-only: the page shows its sites, nothing on it can be
// typed or picked, and the buttons that would change the Book say why they are off.
void SitePage::showReadOnly()
{
    for (QWidget *w : fields_) {
        if (auto *le = qobject_cast<QLineEdit *>(w))
            le->setReadOnly(true);
        else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
            pe->setReadOnly(true);
    }
    for (QCheckBox *cb : checks_)
        cb->setEnabled(false);
    for (QComboBox *cbo : units_)
        cbo->setEnabled(false);
    const QString why = editor_.readOnlyTooltip();
    for (QPushButton *b : {add_, delete_, findChild<QPushButton *>(QStringLiteral("btnCalculate"))}) {
        b->setEnabled(false);
        b->setToolTip(why);
    }
}

void SitePage::setFieldFont(const QFont &font)
{
    for (QWidget *w : fields_)
        w->setFont(font);
    for (QComboBox *c : pickers_)
        c->setFont(font);
    fitRightColumn();
}

// The right-hand column (GRI, From, Chart#) holds short texts of up to about
// twenty characters, "Pensacola Pass" or "Lighthouse Beach": it is kept wide
// enough for them in the field font, whatever the page's width.
void SitePage::fitRightColumn()
{
    for (int f : {E::GRI, E::From, E::Chart}) {
        auto *le = qobject_cast<QLineEdit *>(fields_[size_t(f)]);
        const QFontMetrics fm(le->font());
        const QMargins m = le->textMargins();
        le->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("Lighthouse Beach W")) + m.left() + m.right() + 8);
    }
}

int SitePage::fieldIndex(QObject *o) const
{
    const QVariant v = o ? o->property(kFieldProperty) : QVariant();
    return v.isValid() ? v.toInt() : -1;
}

void SitePage::refreshFields()
{
    refreshing_ = true;
    for (int i = 0; i < E::kFieldCount; ++i) {
        const QString text = editor_.text(i);
        if (auto *le = qobject_cast<QLineEdit *>(fields_[size_t(i)])) {
            if (le->text() != text) {
                le->setText(text);
                // A text longer than its box shows from its start, not scrolled to its end.
                if (!le->hasFocus())
                    le->setCursorPosition(0);
            }
        } else if (auto *pe = qobject_cast<QPlainTextEdit *>(fields_[size_t(i)])) {
            if (pe->toPlainText() != text)
                pe->setPlainText(text);
        }
    }
    for (int i = 0; i < E::kCheckCount; ++i)
        checks_[size_t(i)]->setChecked(editor_.checked(i));
    for (int i = 0; i < E::kPickerCount; ++i)
        if (pickers_[size_t(i)]->currentText() != editor_.pickerText(i))
            pickers_[size_t(i)]->setEditText(editor_.pickerText(i));
    for (int u = 0; u < 2; ++u)
        units_[size_t(u)]->setCurrentIndex(indexOfSame(units_[size_t(u)], editor_.unitText(u)));
    for (int b = 0; b < 2; ++b)
        symbols_[size_t(b)]->setPicture(editor_.symbolImage(b));
    static_cast<SketchBox *>(sketch_)->setPictureData(editor_.sketch());
    refreshing_ = false;
}

void SitePage::refreshState()
{
    const bool grouping = editor_.groupingEdit();
    for (int i = 0; i < E::kPickerCount; ++i)
        groupingSlots_[size_t(i)]->setCurrentIndex(grouping ? 1 : 0);
    if (grouping)
        refreshFields(); // the pickers show the values they start from
    const bool save = editor_.pending();
    // The wider of its two faces, so that the buttons beside it never move.
    int width = 0;
    for (bool face : {false, true}) {
        add_->setText(face ? QStringLiteral("&Save") : QStringLiteral("&Add"));
        add_->setIcon(style()->standardIcon(face ? QStyle::SP_DialogSaveButton : QStyle::SP_FileDialogNewFolder));
        width = std::max(width, add_->sizeHint().width());
    }
    add_->setMinimumWidth(width);
    add_->setText(save ? QStringLiteral("&Save") : QStringLiteral("&Add"));
    add_->setIcon(style()->standardIcon(save ? QStyle::SP_DialogSaveButton : QStyle::SP_FileDialogNewFolder));
    delete_->setVisible(editor_.deleteVisible());
}

void SitePage::refreshLists()
{
    refreshing_ = true;
    for (int i = 0; i < E::kPickerCount; ++i) {
        QComboBox *cbo = pickers_[size_t(i)];
        cbo->clear();
        cbo->addItems(editor_.pickerItems(i));
        cbo->setEditText(editor_.pickerText(i));
    }
    for (int u = 0; u < 2; ++u) {
        QComboBox *cbo = units_[size_t(u)];
        cbo->clear();
        cbo->addItems(editor_.unitItems());
        cbo->setCurrentIndex(indexOfSame(cbo, editor_.unitText(u)));
    }
    refreshing_ = false;
}

void SitePage::refreshAreaList()
{
    const bool outer = refreshing_;
    refreshing_ = true;
    QComboBox *cbo = pickers_[E::Area];
    cbo->clear();
    cbo->addItems(editor_.pickerItems(E::Area));
    cbo->setEditText(editor_.pickerText(E::Area));
    refreshing_ = outer;
}

void SitePage::focusField(int index)
{
    QWidget *w = fields_.at(size_t(index));
    if (w && w->isVisible())
        w->setFocus(Qt::OtherFocusReason);
}

bool SitePage::eventFilter(QObject *watched, QEvent *event)
{
    const int index = fieldIndex(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        const SiteEditor::KeyVerdict v = editor_.keyPress(index, key->key(), key->text());
        switch (v.action) {
        case SiteEditor::KeyVerdict::Reject:
            return true;
        case SiteEditor::KeyVerdict::MoveNext: {
            // Enter moves on as the Tab key does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
            return true;
        }
        case SiteEditor::KeyVerdict::Accept:
            if (v.text.isEmpty())
                return false;
            {
                QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(), v.text);
                QApplication::sendEvent(w, &replaced);
            }
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        if (index <= E::SiteType) {
            // After the press is done, so the question does not interrupt the click.
            QTimer::singleShot(0, this, [this, index] { editor_.clickGroupingField(index); });
        }
        return false;
    case QEvent::FocusIn: {
        editor_.enterField(index);
        // The focus coming back from a closed menu or message box (whichever
        // way the window system hands it back) is no entering: the text keeps
        // the cursor the user left, so the next key replaces nothing.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const bool back = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || w == awayField_;
        awayField_ = nullptr;
        if (index != E::SiteType && !back) {
            if (auto *le = qobject_cast<QLineEdit *>(w))
                QTimer::singleShot(0, le, &QLineEdit::selectAll);
            else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
                QTimer::singleShot(0, pe, &QPlainTextEdit::selectAll);
        }
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        const QWidget *next = QApplication::focusWidget();
        awayField_ = !next || !isAncestorOf(next) ? w : nullptr;
        // Leaving for another window (the message box itself) is no leaving of the field.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Save checks the fields itself; Cancel and Delete drop what was typed.
        if (next && (next == add_ || next == cancel_ || next == delete_))
            return false;
        if (auto *le = qobject_cast<QLineEdit *>(w); le && !editor_.leaveField(index, le->text()))
            QTimer::singleShot(0, le, [le] { le->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    default:
        return false;
    }
}

void SitePage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintRuledPaper(p, rect(), fontMetrics(), fontMetrics().horizontalAdvance(QLatin1Char('M')) * 3);
}

} // namespace kelpo
