#pragma once
// The about window: which program and build is running, the versions of the layers the
// station stands on (image routines, DV decoder, capture layer, control-box library),
// the local IP address and the application-data folder, which a click opens in the file
// manager. Service functions for maintainers: a "Debug" menu with a date-format
// diagnostic (shown when the "Form" menu opens with Ctrl held), a "Sources" menu with the
// video-source list (hidden; nothing shows it), "Print", and a Ctrl-click on the company
// picture that reveals the viewer's "Specials" menu. Show_About fills and shows it.
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Registered_Window.h"

class frmAbout : public Registered_Window<QMainWindow> {
    Q_OBJECT

  public:
    static constexpr std::string_view Form_Name = "frmAbout";

    frmAbout();

    // Load: caption, hidden menus, the version, rights, codec, description and file-date
    // lines. Runs once per load.
    void Form_Load();

    // Kept, not shown (the description label shows the program name).
    void Description(std::string text) { description_ = std::move(text); }
    void Company_Logo(int16_t number) { company_logo_ = number; }
    void Product_Logo(int16_t number) { product_logo_ = number; }
    const std::string& Description() const { return description_; }
    int16_t Company_Logo() const { return company_logo_; }
    int16_t Product_Logo() const { return product_logo_; }

    // Label_userapp: "User appdata at: ", a line break and the folder.
    void appdata(std::string_view folder);

    // "VornGraphics: ", the image routines' version and the DV decoder's library version.
    void Display_VornGraphics();
    // "VornCap: " and the capture layer's build number.
    void Display_VornCap();
    // The control-box library's version text, or "No Phidget driver found".
    void Display_Phidgets();
    // Makes the "Sources" menu visible.
    void Show_sources();
    // "Local IP address = " and the local IP address.
    void Display_Local_IP();
    // Starts the system information program found through the registry; when there is
    // none, or it does not start: "System Information Is Unavailable At This Time".
    void StartSysInfo();
    // Reads one registry value into `value`: a text value as it is (without a terminating
    // zero), a 32-bit number value as decimal text; a value of another type leaves `value`
    // as it was. False and an empty value when the key or the value is missing or the
    // value holds more than 1024 bytes.
    bool GetKeyValue(int32_t root, std::string_view key_path, std::string_view value_name,
                     std::string& value);
    // Loads the named picture into Picture_product and centres it in the window's width.
    void Load_Product_Picture(std::string_view name);
    // Loads the named picture into Picture_company.
    void Load_Company_Picture(std::string_view name);

    QLabel* Picture_company;
    QLabel* Picture_product;
    QLabel* Lbldescription;
    QGroupBox* Frame_version;
    QLabel* Lblversion;
    QLabel* Lbl_filedate;
    QLabel* Lbldisclaimer;
    QGroupBox* Frame_technical;
    QLabel* Lbl_fourcc;
    QLabel* Lbl_vorncap;
    QLabel* Lbl_VOrnGraphics;
    QLabel* Label_phidget_version;
    QLabel* Lbl_IP;
    QLabel* Label_userapp;
    QPushButton* Command_OK;
    QMenu* Menu_Form;
    QAction* item_print;
    QMenu* menu_debug;
    QAction* item_date_formats;
    QMenu* Menu_sources;
    QAction* item_video_sources;
    QAction* item_audio_sources;

  public slots:
    void Command_OK_Click();
    void Menu_Form_Click();
    void item_print_Click();
    void item_date_formats_Click();
    void item_video_sources_Click();
    void Label_userapp_Click();
    void Picture_company_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* client_;
    std::string description_;
    int16_t company_logo_ = 0;
    int16_t product_logo_ = 0;
};
