// The popup menu: a Windows menu built from the items when it pops up.
#include "Controls.h"
#include "SysUtils.h"

TMenuItem::TMenuItem(TPopupMenu* owner, std::string name) : TComponent(owner, std::move(name)) {}

bool TMenuItem::SetProperty(const std::string& name, const vcl::LayoutValue& value) {
  if (name != "Caption") {
    return false;
  }
  caption_ = value.AsText();
  return true;
}

TPopupMenu::TPopupMenu(TComponent* owner, std::string name) : TComponent(owner, std::move(name)) {}

bool TPopupMenu::SetProperty(const std::string&, const vcl::LayoutValue&) {
  return false;
}

void TPopupMenu::Popup(int x, int y) {
  std::vector<TMenuItem*> items;
  vcl::UniqueMenu menu(CreatePopupMenu());
  if (!menu) {
    throw Exception("Cannot create the menu " + Name());
  }
  for (TComponent* component : Components()) {
    if (auto* item = dynamic_cast<TMenuItem*>(component)) {
      items.push_back(item);
      AppendMenuA(menu.get(), MF_STRING, items.size(), item->Caption().c_str());
    }
  }
  auto* form = dynamic_cast<TForm*>(Owner());
  HWND owner = form ? form->Handle() : Application->Handle();
  const auto chosen = static_cast<size_t>(TrackPopupMenu(
      menu.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x,
      y, 0, owner, nullptr));
  // A menu opened for a window in the background closes properly only when
  // that window gets a message after it.
  PostMessageA(owner, WM_NULL, 0, 0);
  if (chosen >= 1 && chosen <= items.size()) {
    TMenuItem* item = items[chosen - 1];
    if (item->OnClick) {
      TNotifyEvent handler = item->OnClick;
      handler(item);
    }
  }
}
