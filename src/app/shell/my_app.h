#pragma once

#include <QPointer>
#include <QTranslator>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

#include "app/shell/sign_in_gate.h"
#include "core/settings/app_settings_cubit.h"
#include "core/state/broadcast.h"
#include "core/ui/theme.h"

namespace kv {

// The root view. It hands the settings state holder (and the sign-in state machine) to the whole
// screen tree, applies the user's language and accent colour to the running application on every
// settings state (locale, right to left for Arabic, Qt's own labels, colour scheme with a 200 ms
// change), and shows the sign-in gate. Screens below keep their state through such changes. With the
// application's QueueReplayer registered, it watches the offline queue (QueueWatch).
// The two screens the sign-in gate chooses between.
struct RootScreens {
    SignInGate::Builder userSelection;
    SignInGate::Builder sellingScreen;

    // User selection and the selling screen.
    static RootScreens standard();
};

class MyApp : public QWidget {
    Q_OBJECT
public:
    // `auth` defaults to a new sign-in state machine from the service locator; the root view closes
    // it when it goes away.
    explicit MyApp(std::shared_ptr<AppSettingsCubit> settings, std::shared_ptr<AuthBloc> auth = nullptr,
                   RootScreens screens = RootScreens::standard(), QWidget* parent = nullptr);
    ~MyApp() override;

    // Applies a settings state to the application: language, direction, toolkit labels, theme.
    // `animate` runs the colour change over 200 ms.
    void applySettings(const AppSettingsState& state, bool animate);

    static constexpr int kThemeAnimationMs = 200;

private:
    void applyScheme(const ui::ColorScheme& scheme, bool final);

    std::shared_ptr<AppSettingsCubit> settings_;
    std::shared_ptr<AuthBloc> auth_;
    Subscription settingsSubscription_;
    std::unique_ptr<QTranslator> qtTranslator_;
    QString appliedLanguage_;
    ui::ColorScheme scheme_;
    QPointer<QVariantAnimation> themeAnimation_;
};

}  // namespace kv
