// The back office's editor round trip without the network: a save whose outcome the back office left
// unknown has the list read again at once, and pins what it sent for every later save of the round.
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "core/i18n/app_translations.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/editor_dialog.h"
#include "core/ui/editor_round_trip.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "test_env.h"

using namespace kv;

namespace {

// What the editor of these tests answers: the name typed.
struct Named {
    QString name;
    bool operator==(const Named&) const = default;
};

// One round over an editor with a name field, whose saves end as scripted and record what they
// were given.
class EditRoundTest : public ::testing::Test {
protected:
    QWidget host;
    QPointer<ui::EditorDialog> editor;
    QPointer<ui::TextField> field;
    std::vector<Named> sent;
    std::deque<ListOutcome> outcomes;
    int readings = 0;
    int savedRuns = 0;

    void SetUp() override {
        host.resize(900, 600);
        host.show();
    }

    void open() {
        [[maybe_unused]] auto round = ui::editAndSave<Named>(
            &host, {.open = [this](ui::EditorAnswer<Named> answer) -> ui::Dialog* {
                        editor = new ui::EditorDialog(&host, {.title = "Category"});
                        field = new ui::TextField;
                        field->setText("R5 Dog");
                        editor->bodyLayout()->addWidget(field);
                        auto answers = std::make_shared<ui::EditorAnswers<Named>>(std::move(answer));
                        QObject::connect(editor, &ui::EditorDialog::saveRequested, editor,
                                         [answers, f = field] { (*answers)(Named{f->text()}); });
                        editor->open();
                        return editor;
                    },
                    .save = [this](Named entered) -> QCoro::Task<ListOutcome> {
                        sent.push_back(entered);
                        ListOutcome outcome = outcomes.front();
                        outcomes.pop_front();
                        co_return outcome;
                    },
                    .doneText = "Category created",
                    .saved = [this] { ++savedRuns; },
                    .readAgain = [this] { ++readings; },
                    .named = [](const Named& n) { return n.name; },
                    .madeAsText = "Made as “%1”: your changes were not saved"});
    }

    void save() {
        const std::size_t before = sent.size();
        editor->saveButton()->click();
        ASSERT_TRUE(test::spinUntil([&] { return sent.size() > before && (!editor || !editor->isBusy()); }));
    }

    const ui::Notice* notice() { return ui::NoticeQueue::of(&host).current(); }
    bool isOpen() { return editor && !editor->isFinished(); }

    static ListOutcome unconfirmed() {
        return {ListAction::create, ListOutcome::Kind::failed, "May have kept it (500)", true};
    }
};

// After an unconfirmed save the list reads again at once, the editor stays, and the next save
// sends what the first one sent, whatever the form holds: made, the notice names the record as made
// and says the change was not saved; kept offline, it says the first values wait to be sent; failed
// again, the pin stays for the save after.
TEST_F(EditRoundTest, AfterAnUnconfirmedSaveTheListReadsAgainAndTheNextSaveSendsWhatItSent) {
    const struct {
        const char* name;
        QString typedAfter;  // the form as the user saves it again
        ListOutcome second;
        QString told;
        QColor ground;
        bool closes;
    } cases[] = {
        {"unchanged, made",
         "R5 Dog",
         {ListAction::create, ListOutcome::Kind::done, {}},
         "Category created",
         ui::roles::noticeColor(ui::roles::NoticeTone::success),
         true},
        {"changed, made",
         "R5 Dog Changed",
         {ListAction::create, ListOutcome::Kind::done, {}},
         "Made as “R5 Dog”: your changes were not saved",
         ui::roles::noticeColor(ui::roles::NoticeTone::warning),
         true},
        {"changed, kept offline",
         "R5 Dog Changed",
         {ListAction::create, ListOutcome::Kind::queued, {}},
         kv::tr("create_queued_as_first_sent").arg("R5 Dog"),
         ui::roles::noticeColor(ui::roles::NoticeTone::queued),
         true},
        {"changed, failed again", "R5 Dog Changed", unconfirmed(), "May have kept it (500)",
         ui::roles::noticeColor(ui::roles::NoticeTone::error), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sent.clear();
        readings = savedRuns = 0;
        outcomes = {unconfirmed(), c.second};
        open();
        ASSERT_NE(editor, nullptr);
        save();
        EXPECT_EQ(readings, 1) << "the list reads again at once";
        EXPECT_TRUE(isOpen()) << "the editor stays for another save";
        ASSERT_NE(notice(), nullptr);
        EXPECT_EQ(notice()->text, "May have kept it (500)");

        ui::NoticeQueue::of(&host).clear();
        field->setText(c.typedAfter);
        save();
        EXPECT_EQ(sent, (std::vector<Named>{{"R5 Dog"}, {"R5 Dog"}})) << "what was first sent goes again";
        ASSERT_NE(notice(), nullptr);
        EXPECT_EQ(notice()->text, c.told);
        EXPECT_EQ(notice()->ground, c.ground);
        EXPECT_EQ(!isOpen(), c.closes) << "a save that did not fail closes the editor";
        if (c.closes) {
            EXPECT_TRUE(test::spinUntil([&] { return savedRuns == 1; }));
        } else {
            EXPECT_EQ(readings, 2);
            outcomes = {{ListAction::create, ListOutcome::Kind::done, {}}};
            save();
            EXPECT_EQ(sent.back(), Named{"R5 Dog"}) << "the pin holds after a failure";
            EXPECT_FALSE(isOpen());
        }
        ui::NoticeQueue::of(&host).clear();
    }
}

// A failure the back office did not take (a refusal) pins nothing and reads nothing again: the
// corrected form goes as it is.
TEST_F(EditRoundTest, ARefusedSaveLeavesTheFormFreeToBeCorrected) {
    outcomes = {{ListAction::create, ListOutcome::Kind::failed, "The code is taken"},
                {ListAction::create, ListOutcome::Kind::done, {}}};
    open();
    save();
    EXPECT_EQ(readings, 0);
    EXPECT_TRUE(isOpen());
    ui::NoticeQueue::of(&host).clear();
    field->setText("R5 Cat");
    save();
    EXPECT_EQ(sent, (std::vector<Named>{{"R5 Dog"}, {"R5 Cat"}}));
    EXPECT_EQ(notice()->text, "Category created");
    EXPECT_TRUE(test::spinUntil([&] { return !isOpen(); }));
}

}  // namespace
