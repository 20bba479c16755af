#include "app/shell/my_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QVBoxLayout>

#include <vector>

#include "app/shell/queue_watch.h"
#include "core/di/service_locator.h"
#include "core/offline/queue_replayer.h"
#include "core/ui/provider_scope.h"

namespace kv {
namespace {

// A snapshot of widgets that tells which of them went while it is walked.
std::vector<QPointer<QWidget>> weakly(const QWidgetList& widgets) {
    return {widgets.begin(), widgets.end()};
}

}  // namespace

MyApp::MyApp(std::shared_ptr<AppSettingsCubit> settings, std::shared_ptr<AuthBloc> auth, RootScreens screens,
             QWidget* parent)
    : QWidget(parent), settings_(std::move(settings)), auth_(auth ? std::move(auth) : sl().get<AuthBloc>()) {
    setObjectName(QStringLiteral("MyApp"));
    auto& scope = ui::ProviderScope::of(this);
    scope.provide(settings_);
    scope.provide(auth_);

    applySettings(settings_->state(), false);
    settingsSubscription_ = settings_->listen([this](const AppSettingsState& s) { applySettings(s, true); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new SignInGate(auth_, std::move(screens.userSelection), std::move(screens.sellingScreen), this));

    if (sl().isRegistered<QueueReplayer>()) new QueueWatch(this, auth_, sl().get<QueueReplayer>());
}

MyApp::~MyApp() {
    if (themeAnimation_) themeAnimation_->stop();
    auth_->close();
}

void MyApp::applySettings(const AppSettingsState& state, bool animate) {
    const QString language = state.locale;
    if (language != appliedLanguage_) {
        appliedLanguage_ = language;
        QLocale::setDefault(QLocale(language));
        if (qtTranslator_) {
            QCoreApplication::removeTranslator(qtTranslator_.get());
            qtTranslator_.reset();
        }
        auto translator = std::make_unique<QTranslator>();
        if (language != QLatin1String("en") &&
            translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator.get());
            qtTranslator_ = std::move(translator);
        }
        QGuiApplication::setLayoutDirection(language == QLatin1String("ar") ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        // Screens re-read their texts on this event; it also reaches them when no Qt translator
        // changed (English). It goes to each widget without a parent, which hands it on down its
        // tree (QWidget does): every widget hears it once, after its parent, when its parent's
        // children of that moment are listed, so a screen may delete and rebuild its rows as it
        // re-reads its texts. No list of every widget is held while handlers run; the roots are held
        // weakly, and one gone by its turn is skipped.
        QEvent change(QEvent::LanguageChange);
        for (const QPointer<QWidget>& root : weakly(QApplication::topLevelWidgets()))
            if (root && !root->parentWidget()) QCoreApplication::sendEvent(root, &change);
    }

    const auto target = ui::ColorScheme::fromSeed(QColor::fromRgba(state.accentColor()));
    if (target == scheme_) return;
    if (themeAnimation_) themeAnimation_->stop();
    if (!animate) {
        applyScheme(target, true);
        return;
    }
    const auto from = scheme_;
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(kThemeAnimationMs);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, from, target](const QVariant& v) {
        const double t = v.toDouble();
        applyScheme(t >= 1.0 ? target : ui::ColorScheme::blend(from, target, t), t >= 1.0);
    });
    themeAnimation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void MyApp::applyScheme(const ui::ColorScheme& scheme, bool final) {
    scheme_ = scheme;
    ui::setCurrentScheme(scheme);
    QApplication::setPalette(scheme.palette());
    if (final) qApp->setStyleSheet(scheme.styleSheet());
    for (const QPointer<QWidget>& w : weakly(QApplication::topLevelWidgets()))
        if (w) w->update();
}

}  // namespace kv
