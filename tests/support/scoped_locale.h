#pragma once
// The program's locale (the default QLocale: decimal separator, ...) set for one test and
// put back when it ends: the windows' number texts are checked under a known locale.
#include <QLocale>

namespace test_support {

class Scoped_Locale {
  public:
    explicit Scoped_Locale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~Scoped_Locale() { QLocale::setDefault(earlier_); }
    Scoped_Locale(const Scoped_Locale&) = delete;
    Scoped_Locale& operator=(const Scoped_Locale&) = delete;

    // A decimal-comma locale and a decimal-point one.
    static QLocale comma() { return QLocale(QLocale::German, QLocale::Germany); }
    static QLocale point() { return QLocale(QLocale::English, QLocale::UnitedStates); }

  private:
    QLocale earlier_;
};

}  // namespace test_support
