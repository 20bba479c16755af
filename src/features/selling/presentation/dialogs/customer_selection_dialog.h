#pragma once

#include <QAbstractButton>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

#include "core/time/clock.h"
#include "core/ui/dialog.h"
#include "features/selling/presentation/logic/customer_search.h"

class QLineEdit;
class QStackedLayout;
class QVBoxLayout;

namespace kv {

class PosRepository;
namespace ui {
class Button;
class Spinner;
class TextField;
}  // namespace ui

// One customer of the picker's list: the initial in a circle, the name, the phone (or "no phone").
class CustomerRow : public QAbstractButton {
    Q_OBJECT
public:
    CustomerRow(Customer customer, QWidget* parent);
    const Customer& customer() const { return customer_; }
    QString secondLine() const;
    QSize sizeHint() const override { return {440, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Customer customer_;
    bool hovered_ = false;
};

// Picks the customer of the sale among the local customers, searched as the cashier types
// (CustomerSearch: 500 ms after the last keystroke, at most 20), and creates new ones from a name and
// a phone number. A tap on a row hands that customer back; the close button, Escape or a click
// outside hand back nothing. An answer that comes after the picker closed is dropped.
class CustomerSelectionDialog : public ui::Dialog {
    Q_OBJECT
public:
    using OnResult = std::function<void(std::optional<Customer>)>;

    CustomerSelectionDialog(QWidget* host, std::shared_ptr<PosRepository> repository, OnResult onResult,
                            std::shared_ptr<Clock> clock = systemClock());
    ~CustomerSelectionDialog() override;

    const CustomerSearch& search() const { return *search_; }
    ui::TextField* searchField() const { return field_; }
    QAbstractButton* newCustomerButton() const;
    QAbstractButton* closeButton() const;
    QList<CustomerRow*> rows() const;
    bool showsSpinner() const;

    void choose(const Customer& customer);
    // The new-customer form over the picker.
    ui::Dialog* openNewCustomerForm();

private:
    void rebuild();
    void finish(std::optional<Customer> customer);

    std::unique_ptr<CustomerSearch> search_;
    OnResult onResult_;
    bool delivered_ = false;
    ui::TextField* field_ = nullptr;
    ui::Button* create_ = nullptr;
    ui::Button* close_ = nullptr;
    ui::Spinner* spinner_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
};

}  // namespace kv
