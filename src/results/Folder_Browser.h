#pragma once
// The folder chooser of the result window (export folder), the capture window (capture
// folder) and the marathon window (front-office folder). A caller makes one, sets the
// window the chooser is modal to, the folder it starts in and its four switches, and
// calls Browse:
//
//   const std::string folder = Folder_Browser::Choose(this, g_Export_Folder);
//   if (!folder.empty()) { ... store it ... }
//
// Browse gives the chosen folder as an absolute path that always ends in "/" (the root
// is "/"), so a caller may append a file name directly; cancelling gives an empty text,
// and the caller then leaves its folder as it was.
#include <string>
#include <string_view>

class QWidget;

class Folder_Browser {
  public:
    // The window whose modal child the chooser becomes; null: the active window.
    void Owner_hWnd(QWidget* owner) { owner_ = owner; }
    // The folder the chooser starts in: the folder now configured. A stored text written
    // on Windows ("\" separators) is read with "/"; a folder that no longer exists starts
    // the chooser in its nearest existing parent, and one with none in the home folder.
    void Start_Folder(std::string_view folder) { start_ = std::string(folder); }

    // ---- The four switches; every caller sets each of them True ----
    // The operator may make a new folder from the chooser.
    void New_Folder_Button(bool on) { new_folders_ = on; }
    // Only folders are listed.
    void Folders_Only(bool on) { folders_only_ = on; }
    // A chosen link is given as the folder it points to.
    void Resolve_Links(bool on) { resolve_links_ = on; }
    // The program's own chooser rather than the desktop's, so it looks the same on every
    // station.
    void Own_Dialog(bool on) { own_dialog_ = on; }

    // Shows the chooser (modal); the chosen folder ending in "/", or "" on cancel.
    std::string Browse() const;

    // One pick as the three windows make it: owner, start folder, the four switches True,
    // Browse.
    static std::string Choose(QWidget* owner, std::string_view start_folder);

    // The folder text with one "/" at its end (unchanged when it has one; "" stays "").
    static std::string With_Separator(std::string_view folder);

    // The folder the chooser starts in for a configured folder text (see Start_Folder).
    static std::string Starting_Folder(std::string_view configured);

  private:
    QWidget* owner_ = nullptr;
    std::string start_;
    bool new_folders_ = false;
    bool folders_only_ = false;
    bool resolve_links_ = false;
    bool own_dialog_ = false;
};
