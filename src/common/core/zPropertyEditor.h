#pragma once
// The editor's change notifier: code that changes an object behind the editor's back (an editor
// command adding or deleting a list item, say) tells the current property panel, which marks the
// document changed and rebuilds its view. Outside the editor no panel is set and the calls do
// nothing.

class zIPropertyPanel {
 public:
  virtual ~zIPropertyPanel() = default;
  virtual void MarkChanged() = 0;
  virtual void Refresh() = 0;
};

class zCPropertyEditor {
 public:
  // The editor sets its panel (null removes it) and keeps it alive while it is set.
  static void SetCurrentPanel(zIPropertyPanel* pPanel) { s_pPanel = pPanel; }
  // The edited object changed: the panel marks it and shows it again.
  static void NotifyChanged() {
    if (!s_pPanel) return;
    s_pPanel->MarkChanged();
    s_pPanel->Refresh();
  }

 private:
  static inline zIPropertyPanel* s_pPanel = nullptr;
};
