/*
 * Builds and runs the program's about window: a tool window of fixed size with version texts, two
 * pictures and a few menus. The constructor creates and connects the controls; Form_Load then sets
 * the texts and empties the version labels, so it has to run before the Display_ methods that fill
 * them. Menu choices and label clicks run inside trapped, which sends a failure to the error
 * report. The Debug and Sources menus stay hidden until Menu_Form_Click and Show_sources bring
 * them out. StartSysInfo stands apart from the controls and starts an outside program that it
 * finds through GetKeyValue.
 */
#include "core/frmAbout.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QUrl>

#include "core/About_Texts.h"
#include "core/Error_Trap.h"
#include "core/Form_Metrics.h"
#include "core/Layer_Versions.h"
#include "core/Module_IPAddr.h"
#include "core/Module_dependant.h"
#include "core/Module_vek_Globals.h"
#include "core/Non_dependant_computer.h"
#include "core/Picture_Resources.h"
#include "core/Viewer_Menu_Hooks.h"
#include "core/Widget_Colours.h"
#include "platform/printer.h"
#include "platform/prompts.h"
#include "platform/registry_store.h"
#include "platform/shell_open.h"
#include "platform/vb_error.h"

namespace {

constexpr int Client_Width = 6900 / Twips_Per_Pixel;
// One line more than the design: the box library's version text takes two.
constexpr int Client_Height = (8100 + 255) / Twips_Per_Pixel;
// The most bytes a registry value may hold to be read.
constexpr std::size_t Key_Value_Buffer = 1024;
// The longest version text the image routines' version field holds.
constexpr std::size_t Version_Field = 64;

// Passes the length along because a string_view need not end in a zero.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// True while a Ctrl key is held.
bool ctrl_down() {
    // Asks for the state of the keys at this moment; keyboardModifiers would give the state as of
    // the last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

// The place is relative to the parent, so labels inside a frame count from the frame's corner.
// Plain text keeps a version or folder text with "<" in it from being taken for markup. The parent
// owns the control and deletes it.
QLabel* label(const char* caption, QWidget* parent, QRect place) {
    auto* control = new QLabel(caption, parent);
    control->setFont(sans_serif(9.75, true));
    control->setGeometry(place);
    control->setTextFormat(Qt::PlainText);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

QLabel* picture_box(QWidget* parent, QRect place) {
    auto* control = new QLabel(parent);
    control->setGeometry(place);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

QGroupBox* frame(const char* caption, QWidget* parent, QRect place) {
    auto* control = new QGroupBox(caption, parent);
    control->setFont(sans_serif(9.75, true));
    control->setGeometry(place);
    return control;
}

// Runs a handler's body; a failure goes to the error report under the handler's name.
template <class Body>
void trapped(const char* procedure, Body&& body) {
    Error_Trap(procedure, "Form", "frmAbout").run_always(std::forward<Body>(body));
}

}  // namespace

// The window takes its size from client_, which is fixed, plus the menu bar. Every control has a
// Qt parent, so none needs deleting here.
frmAbout::frmAbout() : client_(new QWidget(this)) {
    // CustomizeWindowHint switches off the default decorations, which leaves just the title and
    // the close button that are asked for.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setCentralWidget(client_);
    client_->setFixedSize(Client_Width, Client_Height);
    // Ties the window to its layout's size, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    move(2340 / Twips_Per_Pixel, 2235 / Twips_Per_Pixel);

    Picture_company = picture_box(client_, twips(0, 0, 1560, 1800));
    Picture_product = picture_box(client_, twips(1680, 0, 4815, 1815));
    // The captions given here are placeholders; Form_Load replaces or clears them.
    Lbldescription = label("Program description", client_, twips(120, 2040, 5895, 375));
    Frame_version = frame("Version info", client_, twips(120, 2520, 6495, 1455));
    Lblversion = label("Program version", Frame_version, twips(120, 360, 5535, 375));
    Lbl_filedate = label("Filedate 2009-01-02", Frame_version, twips(120, 840, 5535, 375));
    Lbldisclaimer = label("Disclaimer yryryryryry", client_, twips(120, 4080, 7335, 375));
    // The added 255 twips make room for the second line of the box library's text. The controls
    // below that line and Client_Height carry the same addition, so a change to one has to be made
    // to all.
    Frame_technical = frame("Technical info", client_, twips(120, 4680, 6495, 1815 + 255));
    Lbl_fourcc = label("DV Fourcc", Frame_technical, twips(120, 240, 3135, 255));
    Lbl_vorncap = label("VornCap version", Frame_technical, twips(3120, 240, 3255, 255));
    // As wide as the frame: the line names the DV decoder's library too.
    Lbl_VOrnGraphics = label("VornGraphics version", Frame_technical, twips(120, 720, 6255, 255));
    // As wide as the frame and two lines high: the box library's version text is long.
    Label_phidget_version =
        label("Phidgets version", Frame_technical, twips(120, 1080, 6255, 255 + 255));
    Label_phidget_version->setWordWrap(true);
    Lbl_IP = label("", Frame_technical, twips(120, 1440 + 255, 4695, 255));
    Label_userapp = label("User app data at:", client_, twips(120, 6600 + 255, 7935, 495));
    Set_Text_Colour(*Label_userapp, QColor(0, 0, 255));
    Label_userapp->setToolTip("Click to open this folder!");
    Label_userapp->setCursor(Qt::PointingHandCursor);

    Command_OK = new QPushButton("Ok", client_);
    Command_OK->setFont(sans_serif(9.75, true));
    Command_OK->setGeometry(twips(2880, 7320 + 255, 1935, 495));

    Menu_Form = menuBar()->addMenu("Form");
    item_print = Menu_Form->addAction("Print");
    menu_debug = menuBar()->addMenu("Debug");
    item_date_formats = menu_debug->addAction("Date formats");
    Menu_sources = menuBar()->addMenu("Sources");
    item_video_sources = Menu_sources->addAction("Video sources");
    item_audio_sources = Menu_sources->addAction("Audio sources");

    // QLabel has no clicked signal, so clicks on these two labels are picked up in eventFilter.
    Picture_company->installEventFilter(this);
    Label_userapp->installEventFilter(this);
    connect(Command_OK, &QPushButton::clicked, this, &frmAbout::Command_OK_Click);
    // aboutToShow comes just before the menu opens, which is when the Ctrl key is looked at.
    connect(Menu_Form, &QMenu::aboutToShow, this, &frmAbout::Menu_Form_Click);
    connect(item_print, &QAction::triggered, this, &frmAbout::item_print_Click);
    connect(item_date_formats, &QAction::triggered, this, &frmAbout::item_date_formats_Click);
    connect(item_video_sources, &QAction::triggered, this, &frmAbout::item_video_sources_Click);
}

// Running this again wipes what the Display_ methods have put into the version labels and hides
// the Sources menu again. The address line and the folder line are left alone.
void frmAbout::Form_Load() {
    using namespace Module_vek_Globals;
    setWindowTitle(q("About " + g_Program_Name));
    Menu_sources->menuAction()->setVisible(false);
    for (QLabel* emptied : {Lblversion, Lbl_filedate, Lbl_fourcc, Lbl_vorncap, Lbl_VOrnGraphics,
                            Label_phidget_version}) {
        emptied->clear();
    }
    Lblversion->setText(q(About_Texts::Version_Line()));
    Lbldisclaimer->setText(q(About_Texts::Disclaimer_Line()));
    // Without a code the line stays blank, since the label was cleared above.
    if (!g_DV_FourCC.empty()) {
        Lbl_fourcc->setText(q("DV fourcc: " + g_DV_FourCC));
    }
    Lbldescription->setText(q(g_Program_Name));
    if (b_Compiled) Lbl_filedate->setText(q(".exe Filedate = " + Non_dependant::Exe_File_Date()));
    menu_debug->menuAction()->setVisible(false);
}

// The label is also the only place the folder is kept: Label_userapp_Click takes it back out of
// the caption. App_Data_Caption and Folder_Of_Caption therefore have to agree on the wording.
void frmAbout::appdata(std::string_view folder) {
    Label_userapp->setText(q(About_Texts::App_Data_Caption(folder)));
}

void frmAbout::Display_VornGraphics() {
    std::string version = Layer_Versions::Image_Routines_Version().substr(0, Version_Field);
    // Cuts the text at its first zero character. Without one, find gives npos and the whole text
    // stays.
    version = version.substr(0, version.find('\0'));
    // The image routines and the DV decoder's library together do what the outside image
    // library did.
    Lbl_VOrnGraphics->setText(
        q("VornGraphics: " + version + ", " + Layer_Versions::DV_Decoder_Version()));
}

// A version that cannot be had does not stop the window; the line is then shown without a number.
void frmAbout::Display_VornCap() {
    std::string build;
    try {
        build = Layer_Versions::Capture_Layer_Build_Number();
    } catch (...) {
        // The line then reads "VornCap: " alone.
    }
    Lbl_vorncap->setText(q("VornCap: " + build));
}

// Any exception from the version query is taken to mean that there is no driver, and the label
// says so.
void frmAbout::Display_Phidgets() {
    QString text;
    try {
        text = q(Layer_Versions::Control_Box_Library_Version());
    } catch (...) {
        text = "No Phidget driver found";
    }
    Label_phidget_version->setText(text);
    // The whole text where the line is too short for it.
    Label_phidget_version->setToolTip(text);
}

// Nothing but Form_Load hides the menu again, so this call has to come after it.
void frmAbout::Show_sources() {
    Menu_sources->menuAction()->setVisible(true);
}

void frmAbout::Display_Local_IP() {
    Lbl_IP->setText(q("Local IP address = " + Module_IPAddr::Get_Local_IP_Address()));
}

// Reads one value for StartSysInfo. False means that the key or the value could not be read or
// that the data is longer than Key_Value_Buffer, and value is then empty.
bool frmAbout::GetKeyValue(int32_t root, std::string_view key_path, std::string_view value_name,
                           std::string& value) {
    namespace reg = platform::registry_store;
    const auto root_key = static_cast<reg::Root>(root);
    reg::Stored_Value stored;
    // The order counts: the value is queried only after the key has opened, and the size is looked
    // at only after the query has filled stored.
    if (reg::open_key(root_key, key_path) != reg::reg_error::Success ||
        reg::query_value(root_key, key_path, value_name, stored) != reg::reg_error::Success ||
        stored.data.size() > Key_Value_Buffer) {
        value.clear();
        return false;
    }
    std::string data = std::move(stored.data);
    if (!data.empty() && data.back() == '\0') data.pop_back();
    if (stored.type == reg::REG_SZ) {
        value = data;
    } else if (stored.type == reg::REG_DWORD && data.size() >= 4) {
        uint32_t number = 0;
        for (int i = 3; i >= 0; --i) number = number << 8 | static_cast<uint8_t>(data[i]);
        value = std::to_string(static_cast<int32_t>(number));
    }
    return true;
}

// Tries two registry entries in turn. The first holds the program's full path; the second holds
// only its folder, to which the program's name is added. The message appears only when neither
// leads to a started program.
void frmAbout::StartSysInfo() {
    constexpr auto HKEY_LOCAL_MACHINE =
        static_cast<int32_t>(platform::registry_store::HKEY_LOCAL_MACHINE);
    std::string path;
    // startDetached gives False when the program cannot be started, so an outdated path here leads
    // on to the second entry. The program runs on its own and is not waited for.
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                    path) &&
        QProcess::startDetached(q(path), {})) {
        return;
    }
    if (GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO",
                    path)) {
        const std::string program = path + "/MSINFO32.EXE";
        // The file is looked for first, so no start is attempted from a folder that lacks the
        // program.
        if (Module_dependant::FileExists(program) && QProcess::startDetached(q(program), {})) {
            return;
        }
    }
    platform::prompts::message_box("System Information Is Unavailable At This Time");
}

// The label takes the picture's size and is centred across the client area, keeping its height
// position. A picture 300 wide in an area 460 wide lands at 230 - 150 = 80; a wider picture than
// the area gets a negative left and loses both its edges.
void frmAbout::Load_Product_Picture(std::string_view name) {
    const QImage picture = Load_Picture_Resource(name);
    Picture_product->setPixmap(QPixmap::fromImage(picture));
    // Has to come before the move, which reads the label's new width.
    Picture_product->resize(picture.size());
    Picture_product->move(client_->width() / 2 - Picture_product->width() / 2,
                          Picture_product->y());
    Picture_product->update();
}

// Unlike the product picture, this label keeps its size and place, so a larger picture shows only
// its top left part.
void frmAbout::Load_Company_Picture(std::string_view name) {
    Picture_company->setPixmap(QPixmap::fromImage(Load_Picture_Resource(name)));
    Picture_company->update();
}

// Hides the window without destroying it, so its texts and pictures are still there when it is
// shown again.
void frmAbout::Command_OK_Click() {
    hide();
}

void frmAbout::Menu_Form_Click() {
    trapped("Menu_Form_Click", [&] {
        QCoreApplication::processEvents();
        // Decided afresh each time the Form menu opens: holding Ctrl brings the Debug menu out,
        // and opening Form without it hides Debug again.
        menu_debug->menuAction()->setVisible(ctrl_down());
    });
}

void frmAbout::item_print_Click() {
    trapped("item_print_Click", [&] {
        // Declared before the painter so that it is destroyed after it; a QPainter must not
        // outlive the device it paints on.
        std::unique_ptr<QPrinter> printer;
        if (platform::printer::printer_available()) printer = platform::printer::default_printer();
        // Reached with a null pointer both when no printer is available and when the default one
        // could not be had.
        if (!printer) platform::raise_error(platform::vb_err::Printer_error, "Printer error");
        QPainter painter;
        if (!painter.begin(printer.get()))
            platform::raise_error(platform::vb_err::Printer_error, "Printer error");
        // The window's picture as it stands on the screen, at the screen's size (96
        // pixels an inch), from the page's top left corner.
        const QPixmap picture = grab();
        // Turns screen pixels into printer dots: at 600 dots an inch the scale is 6.25, so a
        // window 480 pixels wide takes 3000 dots, or 5 inches.
        const double scale = printer->resolution() / 96.0;
        painter.drawPixmap(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture,
                           QRectF(picture.rect()));
        // Ended by hand and not left to the destructor, because only the return value tells that
        // the output failed.
        if (!painter.end()) platform::raise_error(platform::vb_err::Printer_error, "Printer error");
    });
}

void frmAbout::item_date_formats_Click() {
    trapped("item_date_formats_Click",
            [&] { platform::prompts::message_box(About_Texts::Date_Formats_Message()); });
}

void frmAbout::item_video_sources_Click() {
    trapped("item_video_sources_Click", [&] {
        const std::string text = About_Texts::Video_Sources_Message();
        platform::prompts::message_box(text, platform::prompts::Buttons::OK,
                                       platform::prompts::Icon::None,
                                       std::string(About_Texts::Video_Sources_Title));
        // The clipboard gets the same text as the message, so it can be pasted elsewhere.
        QGuiApplication::clipboard()->setText(q(text));
    });
}

void frmAbout::Label_userapp_Click() {
    trapped("Label_userapp_Click", [&] {
        const std::string folder =
            About_Texts::Folder_Of_Caption(Label_userapp->text().toStdString());
        // A caption that yields no folder makes the click do nothing.
        if (folder.empty()) return;
        platform::shell_open::open_url(QUrl::fromLocalFile(q(folder)).toEncoded().toStdString());
    });
}

// A click without Ctrl does nothing and gives no sign that the menu exists.
void frmAbout::Picture_company_Click() {
    trapped("Picture_company_Click", [&] {
        if (ctrl_down()) Viewer_Menu_Hooks::Show_Specials_Menu();
    });
}

// Stands in for a click signal on the two labels the constructor registers. The event is passed on
// to the base class in each case, so the label still gets it.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        auto* control = static_cast<QWidget*>(watched);
        // The position is tested because the label that was pressed also receives the release when
        // the mouse has moved off it; letting go outside thus cancels the click. Other mouse
        // buttons are ignored.
        if (mouse->button() == Qt::LeftButton &&
            control->rect().contains(mouse->position().toPoint())) {
            if (watched == Picture_company) Picture_company_Click();
            if (watched == Label_userapp) Label_userapp_Click();
        }
    }
    return Registered_Window<QMainWindow>::eventFilter(watched, event);
}
