#pragma once

#include <optional>

#include "features/auth/domain/entities/user.h"
#include "features/auth/presentation/bloc/auth_bloc.h"

namespace kv {

// The user the selling screen is for: the authenticated one, and the same user while the lock
// screen checks their PIN again (the sign-in state passes through loading and failure then, and what
// lies beneath the lock must stay as it was). Nobody once signed out.
inline std::optional<User> sellingUser(const AuthBloc& auth) {
    const AuthState& state = auth.state();
    switch (state.kind) {
        case AuthState::Kind::Authenticated:
            return state.user;
        case AuthState::Kind::Loading:
        case AuthState::Kind::Failure:
            return auth.signedInUser();
        case AuthState::Kind::Initial:
        case AuthState::Kind::Unauthenticated:
            break;
    }
    return std::nullopt;
}

}  // namespace kv
