#pragma once

#include <QBoxLayout>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/collections/record_table_model.h"
#include "core/collections/shown_records.h"
#include "core/i18n/app_translations.h"
#include "core/ui/filter_pills.h"
#include "core/ui/load_area.h"
#include "core/ui/record_list.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"

namespace kv::ui {

// The body of a back-office tab over a long list of documents (quotes, invoices, purchase orders):
// counters above, filter pills, then the table in its load area. The tab declares what differs
// (columns, counters, pills, the figures, the empty texts, the row actions) and follows its machine
// with showLoading, showMessage, showHint and showRecords; the rows of the search and the pill and
// the figures over the whole list are worked out off the window's thread (ShownRecords) and handed to
// the table in slices.
template <class R, class Figures>
class DocumentList {
public:
    using Shown = ShownRecords<R, Figures>;
    using Records = typename Shown::Records;

    struct Pill {
        QString key;
        const char* label;  // its key in the translation table
        bool counted = false;
    };
    struct Counter {
        QString value;
        QString label;
    };

    struct Declaration {
        QString tableName;
        QString pillsName;
        std::vector<StatRow::Entry> counters;
        std::vector<Pill> pills;  // the first is every record
        std::vector<Column<R>> columns;
        // A row's action button, by the action's key.
        std::function<void(const R&, const QString&)> act;
        // The figures over every record (off the window's thread).
        std::function<Figures(const std::vector<R>&)> figures;
        // The counters' texts, and the pills' counts, of the figures.
        std::function<std::vector<Counter>(const Figures&)> counterTexts;
        std::function<std::vector<std::pair<QString, int>>(const Figures&)> pillCounts;
        // Which records a pill keeps (off the window's thread); empty: every record.
        std::function<typename Shown::Keep(const QString& pill)> keep;
        // More text a search looks in, beyond the searchable columns.
        std::function<QString(const R&)> extraSearch;
        const char* icon = "description";
        // The empty area's text: no record at all, or none for the search and the pill.
        std::function<QString(bool noRecord)> emptyText;
    };

    // Lays the list out as `owner`'s whole content.
    DocumentList(QWidget* owner, Declaration declaration)
        : DocumentList(owner, column(owner), std::move(declaration)) {}
    DocumentList(QWidget* owner, QBoxLayout* column, Declaration declaration)
        : declaration_(std::move(declaration)) {
        counters_ = new StatRow(declaration_.counters, owner);
        column->addWidget(counters_);
        pills_ = new FilterPills(owner);
        pills_->setObjectName(declaration_.pillsName);
        std::vector<FilterPills::Option> options;
        for (const Pill& p : declaration_.pills)
            options.push_back({p.key, kv::tr(p.label), p.counted ? std::optional<int>(0) : std::nullopt});
        pills_->setOptions(std::move(options));
        filter_ = declaration_.pills.empty() ? QString() : declaration_.pills.front().key;
        pills_->setCurrent(filter_);
        column->addWidget(pills_);
        QObject::connect(pills_, &FilterPills::currentChanged, owner, [this](const QString& key) {
            filter_ = key;
            narrow();
        });

        const auto list = buildRecordList<R>(owner, column, declaration_.columns, declaration_.tableName,
                                             declaration_.act, [this] { render(); });
        model_ = list.model;
        proxy_ = list.proxy;
        table_ = list.table;
        area_ = list.area;
        if (declaration_.extraSearch) model_->setExtraSearchText(declaration_.extraSearch);
        rows_ = std::make_unique<Shown>(owner,
                                        typename Shown::Rules{
                                            .searchText = model_->searchTextRule(),
                                            .figures = declaration_.figures,
                                        },
                                        [this](typename Shown::Shown shown) {
                                            figures_ = std::move(shown.figures);
                                            model_->showRows(std::move(shown.records), std::move(shown.rows));
                                            render();
                                        });
        narrow();
        showFigures(false);
    }
    DocumentList(const DocumentList&) = delete;
    DocumentList& operator=(const DocumentList&) = delete;

    // A machine's list: the whole of it, or (`complete` false) the pages read so far; marked as one
    // whose figures may be out of date where the machine says so (DocumentState::mayBeOutOfDate).
    void showRecords(Records records, bool complete, bool mayBeOutOfDate = false) {
        loaded_ = true;
        listShown_ = true;
        mayBeOutOfDate_ = mayBeOutOfDate;
        const bool grew = grew_;
        grew_ = !complete;
        rows_->setRecords(std::move(records), grew);
    }
    // The same list, marked or not.
    void setMayBeOutOfDate(bool mayBeOutOfDate) {
        mayBeOutOfDate_ = mayBeOutOfDate;
        render();
    }
    bool mayBeOutOfDate() const { return mayBeOutOfDate_; }
    void showLoading() {
        listShown_ = false;
        showFigures(false);
        area_->showLoading();
    }
    // A failure, with the way to try again.
    void showMessage(const QString& text, std::function<void()> retry) {
        listShown_ = false;
        showFigures(false);
        area_->showMessage(text, std::move(retry));
    }
    // What to do before anything was loaded.
    void showHint(const QString& text) {
        listShown_ = false;
        showFigures(false);
        area_->showEmpty(declaration_.icon, text);
    }
    // Draws the list again (its counters, pills and rows as last worked out), unless the area shows
    // something else since (a load, a failure, a hint).
    void render() {
        if (!listShown_) return;
        showFigures(true);
        if (!figures_) {
            area_->showLoading();
            return;
        }
        const std::vector<Counter> counters = declaration_.counterTexts(*figures_);
        for (std::size_t i = 0; i < counters.size(); ++i)
            counters_->set(static_cast<int>(i), counters[i].value, counters[i].label);
        for (const Pill& p : declaration_.pills) pills_->setLabel(p.key, kv::tr(p.label));
        for (const auto& [key, count] : declaration_.pillCounts(*figures_)) pills_->setCount(key, count);
        if (proxy_->rowCount() == 0 && rows_->busy()) {
            area_->showLoading();
        } else if (proxy_->rowCount() == 0) {
            area_->showEmpty(declaration_.icon, declaration_.emptyText(rows_->records()->empty()));
        } else {
            area_->showContent(mayBeOutOfDate_ ? ContentMark::mayBeOutOfDate : ContentMark::none);
        }
    }

    void setSearchText(const QString& text) {
        search_ = text;
        narrow();
    }
    // Asks again for the rows of the search and the pill (a pill's rule that reads the clock, say).
    void narrow() {
        if (rows_)
            rows_->setQuery(search_, declaration_.keep ? declaration_.keep(filter_) : typename Shown::Keep{});
    }

    // Whether a list was ever shown.
    bool isLoaded() const { return loaded_; }
    // Whether the rows shown are not yet those of the list, the search and the pill.
    bool isWorking() const { return rows_->busy() || model_->filling(); }
    const Records& records() const { return rows_->records(); }
    RecordTableModel<R>* model() const { return model_; }
    RecordFilterProxy* proxy() const { return proxy_; }
    RecordTableView* table() const { return table_; }
    LoadArea* area() const { return area_; }
    StatRow* counters() const { return counters_; }
    FilterPills* pills() const { return pills_; }

private:
    static QBoxLayout* column(QWidget* owner) {
        auto* column = new QVBoxLayout(owner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        return column;
    }
    void showFigures(bool shown) {
        counters_->setVisible(shown);
        pills_->setVisible(shown);
    }

    Declaration declaration_;
    StatRow* counters_ = nullptr;
    FilterPills* pills_ = nullptr;
    RecordTableModel<R>* model_ = nullptr;
    RecordFilterProxy* proxy_ = nullptr;
    RecordTableView* table_ = nullptr;
    LoadArea* area_ = nullptr;
    std::unique_ptr<Shown> rows_;
    std::optional<Figures> figures_;
    QString search_;
    QString filter_;
    bool loaded_ = false;
    bool listShown_ = false;
    bool grew_ = false;  // the list shown is the first pages of one still coming
    bool mayBeOutOfDate_ = false;
};

// What a tab over a document list shows of it (its panel's and its tests' view of the tab).
template <class R, class Figures>
class DocumentListParts {
public:
    LoadArea* area() const { return list_->area(); }
    RecordTableView* table() const { return list_->table(); }
    StatRow* counters() const { return list_->counters(); }
    FilterPills* pills() const { return list_->pills(); }
    const RecordFilterProxy& shown() const { return *list_->proxy(); }
    const RecordTableModel<R>& model() const { return *list_->model(); }
    // Whether the rows shown are not yet those of the list, the search and the pill (worked out off
    // the window's thread, handed to the table in slices).
    bool isWorking() const { return list_->isWorking(); }

protected:
    std::unique_ptr<DocumentList<R, Figures>> list_;
};

}  // namespace kv::ui
