#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/util/freed_memory.h"
#include "core/util/list_work.h"

namespace kv {

// What a list screen shows of a long list (100,000 documents), worked out off the window's thread:
// the positions of the records that hold the search text and pass the chosen filter, and the figures
// over every record. The window's thread only hands over the list (shared, never copied) and the
// query, and takes back what to show; a newer list or query wins over one still being worked out,
// whose result is never delivered. The search texts are made once per list, lower-cased; a list
// that only grew at its end (the pages of a list still coming) has only its new records read.
template <class R, class Figures>
class ShownRecords {
public:
    using Records = std::shared_ptr<const std::vector<R>>;
    using Rows = std::shared_ptr<const std::vector<int>>;

    struct Rules {
        // The text a search looks in; run off the window's thread.
        std::function<QString(const R&)> searchText;
        // The figures over every record; run off the window's thread.
        std::function<Figures(const std::vector<R>&)> figures;
    };

    // The chosen filter, run off the window's thread (it holds copies of what it needs, such as the
    // moment "overdue" is judged at); empty: every record.
    using Keep = std::function<bool(const R&)>;

    struct Shown {
        Records records;
        Rows rows;        // positions in `records`, in the list's order
        Figures figures;  // over every record, whatever the search and the filter
    };

    // `deliver` runs on `owner`'s thread, while `owner` lives; `owner` holds this.
    ShownRecords(QObject* owner, Rules rules, std::function<void(Shown)> deliver)
        : owner_(owner), work_(std::make_shared<Work>()), deliver_(std::move(deliver)) {
        work_->rules = std::move(rules);
    }
    // What the work kept (the search texts of every record) is freed aside, not on this thread.
    ~ShownRecords() {
        freeAside([work = std::move(work_), records = std::move(records_)]() mutable {
            work.reset();
            records.reset();
        });
    }
    ShownRecords(const ShownRecords&) = delete;
    ShownRecords& operator=(const ShownRecords&) = delete;

    // A new list; `grew`: the one before with records added at its end.
    void setRecords(Records records, bool grew = false) {
        records_ = records ? std::move(records) : std::make_shared<const std::vector<R>>();
        grew_ = grew;
        start();
    }
    void setQuery(const QString& search, Keep keep) {
        search_ = search.toLower();
        keep_ = std::move(keep);
        start();
    }
    const Records& records() const { return records_; }
    // Whether what was last asked is still being worked out.
    bool busy() const { return asked_ != delivered_; }

private:
    // The search texts of a list's records, one after the other in one text: a hundred thousand
    // short texts of their own would each take a block of the allocator (twice their characters'
    // room with the blocks' headers), scattered among the records.
    class SearchTexts {
    public:
        std::size_t size() const { return ends_.size(); }
        void clear() {
            texts_.clear();
            ends_.clear();
        }
        void add(const QString& text) {
            texts_.append(text);
            ends_.push_back(texts_.size());
        }
        void reserve(std::size_t count) { ends_.reserve(count); }
        QStringView operator[](std::size_t i) const {
            const qsizetype begin = i == 0 ? 0 : ends_[i - 1];
            return QStringView(texts_).sliced(begin, ends_[i] - begin);
        }

    private:
        QString texts_;
        std::vector<qsizetype> ends_;
    };

    struct Work {
        Rules rules;
        std::mutex lock;  // one job at a time, in the order they were started
        Records keyed;    // the list whose search texts and figures are below
        SearchTexts keys;
        Figures figures{};
        std::atomic<int> latest{0};
    };

    void start() {
        const int generation = ++asked_;
        work_->latest = generation;
        QPointer<QObject> owner = owner_;
        const auto delivered = [this, owner, generation](Shown shown) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [this, owner, generation, shown = std::move(shown)]() mutable {
                    if (!owner || generation != asked_) return;
                    delivered_ = generation;
                    deliver_(std::move(shown));
                },
                Qt::QueuedConnection);
        };
        startListWork([work = work_, records = records_, search = search_, keep = keep_, grew = grew_,
                       generation, delivered] {
            if (work->latest != generation) return;  // a newer one follows: no wait for the one running
            const std::lock_guard held(work->lock);
            if (work->latest != generation) return;  // a newer one follows
            if (work->keyed != records) {
                if (!grew || !work->keyed || work->keys.size() > records->size()) work->keys.clear();
                work->keys.reserve(records->size());
                for (std::size_t i = work->keys.size(); i < records->size(); ++i)
                    work->keys.add(work->rules.searchText((*records)[i]).toLower());
                work->figures = work->rules.figures(*records);
                work->keyed = records;
            }
            auto rows = std::make_shared<std::vector<int>>();
            for (std::size_t i = 0; i < records->size(); ++i) {
                if (!search.isEmpty() && !work->keys[i].contains(search)) continue;
                if (keep && !keep((*records)[i])) continue;
                rows->push_back(static_cast<int>(i));
            }
            delivered(Shown{records, std::move(rows), work->figures});
        });
    }

    QPointer<QObject> owner_;
    std::shared_ptr<Work> work_;
    std::function<void(Shown)> deliver_;
    Records records_ = std::make_shared<const std::vector<R>>();
    bool grew_ = false;
    QString search_;
    Keep keep_;
    int asked_ = 0;
    int delivered_ = 0;
};

}  // namespace kv
