#pragma once

class QWidget;

namespace corvanta {

struct SignInContext;

// "Terms of Service • Privacy Policy", centred: each link opens the maker's page in the browser.
QWidget *makeSiteLinksRow(SignInContext &context, QWidget *parent);

} // namespace corvanta
