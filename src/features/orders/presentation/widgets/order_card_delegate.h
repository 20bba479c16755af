#pragma once

#include <QRgb>
#include <QString>
#include <QStyledItemDelegate>

#include <memory>

namespace kv {

// The marks of an order on the history's cards and in its detail panel: an icon and its colour.
struct OrderMark {
    const char* icon;
    QRgb colour;
};
// The payment method's (compared lower-cased): card blue, credit purple, anything else green banknotes.
OrderMark paymentMark(const QString& method);
// The sync state's: sent green (a cloud with a tick), not yet sent amber (a cloud with an arrow).
OrderMark syncMark(int status);

// Paints an order's card in the order history's list (one view for all cards, no widget per order),
// from OrderHistoryListModel's roles: at the start the sync mark (a round tile, green cloud with a tick
// once sent, amber cloud with an arrow until then); in the middle the number with the payment badge
// (card blue, credit purple, anything else green banknotes) and the held, refund and refunded badges,
// the time and the customer, and the first lines' names (cut with an ellipsis); at the end the total
// and the number of lines, then a chevron pointing away, or back towards the list when the card is
// open. An open card has a pale blue ground and a stronger blue border; a hovered one turns pale
// grey as the view's hover value glides. Right to left, the card reads from the right.
class OrderCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr qreal kRadius = 12;

    explicit OrderCardDelegate(QObject* parent = nullptr);
    ~OrderCardDelegate() override;

    // A card's height in the type of `base`: its padding around its three lines.
    static int cardHeight(const QFont& base);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    class Pieces;
    std::unique_ptr<Pieces> pieces_;
};

}  // namespace kv
