#pragma once

#include <QColor>
#include <QString>

#include <string_view>

namespace kv::ui {

// Named colour roles: what a colour is for. Screens take every colour from here or from the
// accent-derived ColorScheme (theme.h), never from literals, so a colour is changed in one place
// and a look reads as what it means ("the ground of a muted box", "the cash colour").
//
// Roles are fixed colours (ARGB); the accent the user picks lives in ColorScheme.
namespace roles {

// --- Surfaces and inks of the light screens (a slate scale) ---
inline constexpr QRgb surface = 0xFFFFFFFF;             // cards, tables, dialogs
inline constexpr QRgb surfaceMuted = 0xFFF8FAFC;        // pale boxes inside a card, rows at rest
inline constexpr QRgb surfaceSunken = 0xFFF1F5F9;       // the ground under cards (content areas)
inline constexpr QRgb surfaceDim = 0xFFE8EDF2;          // around a sheet of paper (previews)
inline constexpr QRgb surfacePage = 0xFFF3F4F6;         // the back office's page ground
inline constexpr QRgb onSurface = 0xFF0F172A;           // titles and strong text
inline constexpr QRgb onSurfaceBody = 0xFF334155;       // body text
inline constexpr QRgb onSurfaceMuted = 0xFF64748B;      // labels, secondary text, idle icons
inline constexpr QRgb onSurfaceFaint = 0xFF94A3B8;      // hints, placeholders, "—"
inline constexpr QRgb onSurfaceDisabled = 0xFFCBD5E1;   // large faint icons, idle switch tracks
inline constexpr QRgb outline = 0xFFE2E8F0;             // hairlines and card borders
inline constexpr QRgb outlineStrong = 0xFFCBD5E1;       // field borders, chips at rest
inline constexpr QRgb inverseSurface = 0xFF111827;      // tooltips, dark chips
inline constexpr QRgb navigation = 0xFF0F172A;          // dark side navigation
inline constexpr QRgb navigationDeep = 0xFF1E293B;      // dark bands inside a light dialog
inline constexpr QRgb paperInk = 0xFF111827;            // text on paper (receipts, previews)
inline constexpr QRgb paperRoll = 0xFFFFFCF2;           // the warm tint of a thermal roll
inline constexpr QRgb scrim = 0x8A000000;               // behind a modal card
inline constexpr QRgb cardShadow = 0x1F000000;          // soft card shadows
inline constexpr QRgb highlight = 0xFF2563EB;           // links, focus rings, chosen items
inline constexpr QRgb highlightContainer = 0xFFDBEAFE;  // icon squares, count chips
inline constexpr QRgb highlightPale = 0xFFEFF6FF;       // information boxes
inline constexpr QRgb highlightBorder = 0xFFBFDBFE;
inline constexpr QRgb highlightStrong = 0xFF1D4ED8;  // text on highlight containers
inline constexpr QRgb highlightDeep = 0xFF1E3A8A;    // dark blue header bands

// --- Tones: a colour with meaning, its pale container, the container's border and the strong
// ink for text on the container ---
struct ToneColors {
    QRgb ink, container, border, onContainer;
};
namespace tones {
inline constexpr ToneColors success{0xFF10B981, 0xFFD1FAE5, 0xFFBBF7D0, 0xFF15803D};
inline constexpr ToneColors warning{0xFFF59E0B, 0xFFFEF3C7, 0xFFFDE68A, 0xFFB45309};
inline constexpr ToneColors danger{0xFFEF4444, 0xFFFEE2E2, 0xFFFECACA, 0xFFB91C1C};
inline constexpr ToneColors info{0xFF3B82F6, 0xFFDBEAFE, 0xFFBFDBFE, 0xFF1D4ED8};
inline constexpr ToneColors offline{0xFFF97316, 0xFFFFF7ED, 0xFFFED7AA, 0xFFEA580C};
inline constexpr ToneColors neutral{0xFF6B7280, 0xFFF3F4F6, 0xFFE5E7EB, 0xFF374151};
inline constexpr ToneColors accent{0xFF6C63FF, 0xFFEEECFF, 0xFFC7C3FF, 0xFF4F46E5};
}  // namespace tones
inline constexpr QRgb dangerPale = 0xFFFEF2F2;     // error boxes
inline constexpr QRgb dangerDeep = 0xFFB71C1C;     // notices of failed background work
inline constexpr QRgb warningPale = 0xFFFFFBEB;    // caution boxes
inline constexpr QRgb successPale = 0xFFF0FDF4;    // "done" boxes
inline constexpr QRgb successStrong = 0xFF16A34A;  // success on the selling screen (buttons, figures)
inline constexpr QRgb successContainerStrong = 0xFFDCFCE7;
inline constexpr QRgb queued = 0xFFF57C00;  // a change kept offline, to be sent later
inline constexpr QRgb violet = 0xFF7C3AED;  // a second accent (admin role, transfers)
inline constexpr QRgb teal = 0xFF0F766E;    // a third accent (terminal information)

// --- The cart and checkout: one colour per meaning ---
namespace cart {
inline constexpr QRgb total = 0xFF2563EB;  // totals, the pay button, card payments, the tickets button
inline constexpr QRgb totalContainer = 0xFFEFF6FF;
inline constexpr QRgb totalGradientEnd = 0xFF60A5FA;
inline constexpr QRgb cash = 0xFF16A34A;  // cash, change, a sale completed
inline constexpr QRgb cashContainer = 0xFFF0FDF4;
inline constexpr QRgb cheque = 0xFFD97706;  // cheques, hold, an edit's difference
inline constexpr QRgb chequeContainer = 0xFFFFFBEB;
inline constexpr QRgb chequeGradientEnd = 0xFFF59E0B;
inline constexpr QRgb transfer = 0xFF7C3AED;  // bank transfers
inline constexpr QRgb transferContainer = 0xFFF5F3FF;
inline constexpr QRgb refund = 0xFFDC2626;  // refunds, credit, remaining to pay, delete
inline constexpr QRgb refundContainer = 0xFFFEF2F2;
inline constexpr QRgb givenBack = 0xFF0891B2;  // money owed or given back to a customer (not a debt)
inline constexpr QRgb unsaved = 0xFFEA580C;    // a checkout that stored nothing
inline constexpr QRgb ticket = 0xFFC2410C;     // held ticket badges
inline constexpr QRgb ticketContainer = 0xFFFFEDD5;
}  // namespace cart

// --- The register forms ---
namespace registers {
inline constexpr QRgb balanced = 0xFF16A34A;   // balanced, cash sales
inline constexpr QRgb over = 0xFF2563EB;       // over, the drop chip
inline constexpr QRgb shortfall = 0xFFDC2626;  // short, refunds
inline constexpr QRgb closing = 0xFFEA580C;    // closing, drops and payouts, the payout chip
}  // namespace registers

// --- The side rail's colours after the kind of business a branch's name suggests ---
struct BranchColors {
    QRgb primary;  // top of the rail, start of the top bar's strip
    QRgb dark;     // bottom of the rail
    QRgb accent;   // end of the strip, the top bar's icon, the user chip
    QRgb light;    // ground of the top bar's icon square and of the user chip
};
namespace branch {
inline constexpr BranchColors grocery{0xFF166534, 0xFF14532D, 0xFF16A34A, 0xFFF0FDF4};
inline constexpr BranchColors restaurant{0xFF7C2D12, 0xFF6B2110, 0xFFEA580C, 0xFFFFF7ED};
inline constexpr BranchColors pharmacy{0xFF164E63, 0xFF0E3A4A, 0xFF0891B2, 0xFFECFEFF};
inline constexpr BranchColors electronics{0xFF1E1B4B, 0xFF1A1840, 0xFF6D28D9, 0xFFF5F3FF};
inline constexpr BranchColors cafe{0xFF451A03, 0xFF3B1502, 0xFFD97706, 0xFFFFFBEB};
inline constexpr BranchColors retail{0xFF1E3A5F, 0xFF16294A, 0xFF2563EB, 0xFFEFF6FF};
inline constexpr BranchColors plain{0xFF1F2937, 0xFF111827, 0xFF3B82F6, 0xFFEFF6FF};
}  // namespace branch
namespace rail {
inline constexpr QRgb openGreen = 0xFF86EFAC;    // the open-register button's ink
inline constexpr QRgb switchRed = 0xFFEF9A9A;    // the switch-user button's ink
inline constexpr QRgb noticeAmber = 0xFFD97706;  // "a register is needed" notices
inline constexpr QRgb dimmed = 0x50FFFFFF;       // buttons that need a register, without one
}  // namespace rail

// --- The sign-in screens (dark) ---
namespace signIn {
inline constexpr QRgb page = 0xFF0F0E1A;
inline constexpr QRgb header = 0xFF1E1B4B;
inline constexpr QRgb headerRule = 0xFF312E81;
inline constexpr QRgb progress = 0xFF818CF8;
inline constexpr QRgb button = 0xFF4F46E5;
inline constexpr QRgb card = 0xFF1A1730;
inline constexpr QRgb dialog = 0xFF13111F;
inline constexpr QRgb key = 0xFF1E1B30;
inline constexpr QRgb field = 0xFF1F1D2E;
inline constexpr QRgb errorText = 0xFFF87171;
inline constexpr QRgb hint = 0xFF4B5563;
inline constexpr QRgb lockAccent = 0xFFFF5252;
inline constexpr QRgb lockNotice = 0xFFF44336;
inline constexpr QRgb lockScrim = 0xCC0B0A14;
inline constexpr QRgb lockKey = 0xFFF5F5F5;
inline constexpr QRgb lockInk = 0xFF212121;
inline constexpr QRgb lockMutedInk = 0xFF616161;
inline constexpr QRgb lockDisabledInk = 0xFFBDBDBD;
inline constexpr QRgb lockDotEmpty = 0xFFE0E0E0;
// The user cards' role colours: the colour and the dark end of its gradient.
struct RoleGradient {
    QRgb color, dark;
};
inline constexpr RoleGradient indigo{0xFF4F46E5, 0xFF312E81};  // owners and admins
inline constexpr RoleGradient amber{0xFFD97706, 0xFF92400E};   // managers
inline constexpr RoleGradient green{0xFF059669, 0xFF064E3B};   // cashiers
inline constexpr RoleGradient sky{0xFF0284C7, 0xFF0C4A6E};     // waiters
inline constexpr RoleGradient grey{0xFF6B7280, 0xFF374151};    // anyone else
}  // namespace signIn

// --- Staff roles ---
// The colours of a role word in the staff list: its ink (text, avatar) and its badge's ground.
// "branch_owner" red, "branch_admin" violet, "branch_manager" blue, "cashier" green; any other word
// (a waiter, none) grey.
struct StaffRoleColors {
    QRgb ink, badge;
};
StaffRoleColors staffRole(std::string_view role);
// The colour of each role on the staff editor's role cards, one per role so they tell apart:
// "cashier", "waiter", "branch_manager", "branch_admin", "branch_owner"; any other word grey.
QRgb staffRoleCard(std::string_view role);

// --- The catalogue's product cards and variant picker ---
namespace catalog {
inline constexpr QRgb weighed = 0xFFD97706;       // the badge of a product sold by weight
inline constexpr QRgb options = 0xFF2563EB;       // the badge of a product with variants
inline constexpr QRgb variantPrice = 0xFF15803D;  // a variant's price in the variant picker
}  // namespace catalog

// --- Printer connection modes and receipt labels ---
namespace connection {
inline constexpr QRgb installed = 0xFF0F766E;
inline constexpr QRgb networkDirect = 0xFF0D9488;
inline constexpr QRgb printServer = 0xFF7C3AED;
inline constexpr QRgb bluetooth = 0xFF9333EA;
}  // namespace connection

// --- The back office's notices ---
// Green for a change that reached the server, orange for one kept offline, red for a failure.
enum class NoticeTone { plain, success, queued, warning, error };
QColor noticeColor(NoticeTone tone);

}  // namespace roles

// A role as a QColor.
inline QColor color(QRgb role) {
    return QColor::fromRgba(role);
}

}  // namespace kv::ui
