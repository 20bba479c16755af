#pragma once

#include <optional>
#include <utility>

namespace kv {

// The values a form (a payment, a receipt of goods) sends with its one client request id. Until the
// back office may have made a send (a server error, a reply lost on the way: DocumentState's
// `unconfirmed`), the form sends what is entered. Such a send pins the values it went with: from
// then on the form sends those again, under the same id, whatever its fields were changed to, so
// that the back office answers with its first result (or makes it now, once), and the id never goes
// with another body. `Values` compares with ==.
template <class Values>
class FormPin {
public:
    struct Send {
        Values values;         // what goes
        bool changed = false;  // the fields differ from the pinned values, which go instead
    };

    // What goes when the form is sent with `entered` in its fields.
    Send send(Values entered) {
        if (pinned_) {
            const bool changed = !(entered == *pinned_);
            return {*pinned_, changed};
        }
        last_ = entered;
        return {std::move(entered), false};
    }
    // How the last send ended: one whose outcome is unknown pins what it sent.
    void ended(bool unconfirmed) {
        if (unconfirmed && last_ && !pinned_) pinned_ = last_;
    }
    bool pinned() const { return pinned_.has_value(); }

private:
    std::optional<Values> last_;
    std::optional<Values> pinned_;
};

}  // namespace kv
