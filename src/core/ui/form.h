#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>

class QAbstractButton;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace kv::ui {

class StartLabel;

// A declarative form: an editor is a list of rows (label, field, validation message, visibility),
// not a long constructor. Each row checks itself whenever any field of the form changes:
//
//     auto* form = new Form(dialog);
//     form->row("name", tr("label_product_name_req"), name)
//         .validate([name] { return name->text().trimmed().isEmpty() ? tr("product_name_required") : QString(); });
//     form->row("wholesale", tr("label_wholesale_price"), wholesale).besidePrevious();
//     form->row("stockable", {}, stockable).visibleWhen([type] { return type->value() != "service"; });
//
// A row's message shows once its field has been changed, or once the whole form was checked
// (validateAll, which Save runs), and goes as soon as the value is right. Hidden rows are not
// checked. A bound Save button is enabled only while every shown row is valid. An editor frame lays
// its card out again whenever rows appear or go (shownChanged).
class Form : public QWidget {
    Q_OBJECT
public:
    // Gives the message of a wrong value, or an empty text for a right one.
    using Validator = std::function<QString()>;
    using Visibility = std::function<bool()>;

    class Row {
    public:
        // The row's check; rows without one are always valid.
        Row& validate(Validator validator);
        Row& visibleWhen(Visibility visible);
        // Puts the row on the line of the row before it (two fields side by side).
        Row& besidePrevious();
        // A grey line under the field (a hint), shown while there is no message.
        Row& hint(const QString& text);
        // A field that must be filled: its label is darker and ends with a red star.
        Row& required();
        // In a line of the editor's own (Form::line): the row's share of the line, its field at the top.
        Row& stretch(int share);

        const QString& key() const { return key_; }
        QWidget* field() const { return field_; }
        QWidget* widget() const { return box_; }
        bool isShown() const;
        QString message() const;  // the message on screen (empty when hidden)
        bool showsMessage() const;

    private:
        friend class Form;
        Form* form_ = nullptr;
        QString key_;
        QWidget* field_ = nullptr;
        QWidget* box_ = nullptr;
        StartLabel* label_ = nullptr;
        StartLabel* message_ = nullptr;
        StartLabel* hint_ = nullptr;
        QBoxLayout* into_ = nullptr;
        Validator validator_;
        Visibility visible_;
        QString text_;
        bool touched_ = false;
        bool required_ = false;
    };

    explicit Form(QWidget* parent = nullptr);

    // Adds a row to the form's own column, or to `into` (a section card's body, or a line).
    Row& row(const QString& key, const QString& label, QWidget* field, QBoxLayout* into = nullptr);
    // A line for rows side by side, added to `column`, a layout of the editor's own: an editor whose
    // fields stand around parts of its own (lines of goods) keeps its form hidden and lays its rows
    // in such lines.
    static QHBoxLayout* line(QBoxLayout* column, int spacing);
    Row* find(const QString& key);

    // Whether every shown row is valid (nothing is shown).
    bool isValid() const;
    // Checks every shown row and shows every message; gives whether all are valid.
    bool validateAll();
    // Looks at visibility and validity again (called on every change of a field it knows; call it
    // after changing something the form cannot see).
    void refresh();
    // Save is enabled only while the form is valid.
    void bindSave(QAbstractButton* save);
    void setLabel(const QString& key, const QString& label);

Q_SIGNALS:
    void validityChanged(bool valid);
    // Some rows appeared or went.
    void shownChanged();

private Q_SLOTS:
    void fieldChanged();

private:
    void watch(Row& row);
    static void showLabel(Row& row);
    // Gives whether the row appeared or went.
    bool evaluate(Row& row, bool showAll);

    QVBoxLayout* column_;
    std::deque<Row> rows_;
    QPointer<QAbstractButton> save_;
    bool valid_ = true;
    bool showAll_ = false;
};

}  // namespace kv::ui
