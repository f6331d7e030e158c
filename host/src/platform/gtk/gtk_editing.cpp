#include "platform/gtk/gtk_parts.h"

namespace tovani::gtk {
namespace {

struct EditingShortcut {
  const char* trigger;
  const char* command;
};

// Cut, copy, paste and select all are bound inside WebKitGTK; undo and redo
// are left to the application (browsers put them in their edit menu).
constexpr EditingShortcut kShortcuts[] = {
    {"<Control>z", WEBKIT_EDITING_COMMAND_UNDO},
    {"<Control><Shift>z", WEBKIT_EDITING_COMMAND_REDO},
    {"<Control>y", WEBKIT_EDITING_COMMAND_REDO},
};

gboolean runEditingCommand(GtkWidget* window, GVariant*, gpointer command) {
  GtkWidget* view = gtk_window_get_child(GTK_WINDOW(window));
  if (!WEBKIT_IS_WEB_VIEW(view)) return FALSE;
  webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), static_cast<const char*>(command));
  return TRUE;
}

}  // namespace

void installEditingShortcuts(GtkWidget* window) {
  GtkEventController* controller = gtk_shortcut_controller_new();
  // Bubble phase: only keys the page did not handle itself (the canvas and
  // the director have their own undo on these keys) reach the window.
  gtk_event_controller_set_propagation_phase(controller, GTK_PHASE_BUBBLE);
  for (const EditingShortcut& shortcut : kShortcuts) {
    GtkShortcut* entry = gtk_shortcut_new(gtk_shortcut_trigger_parse_string(shortcut.trigger),
                                          gtk_callback_action_new(runEditingCommand, const_cast<char*>(shortcut.command), nullptr));
    gtk_shortcut_controller_add_shortcut(GTK_SHORTCUT_CONTROLLER(controller), entry);
  }
  gtk_widget_add_controller(window, controller);
}

}  // namespace tovani::gtk
