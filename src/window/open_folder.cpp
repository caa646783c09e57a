/*
 * Opens a folder with the desktop's default inode/directory handler through GIO. It checks first
 * that the path is a directory, then releases the list, file and app info it creates.
 */
#include "window/open_folder.h"

#include <gio/gio.h>

namespace kqvx::window {

bool OpenFolder(const std::string& path) {
  if (!g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
    return false;
  }
  GAppInfo* handler = g_app_info_get_default_for_type("inode/directory", FALSE);
  if (handler == nullptr) {
    return false;
  }
  GFile* folder = g_file_new_for_path(path.c_str());
  GList* files = g_list_append(nullptr, folder);
  const gboolean started = g_app_info_launch(handler, files, nullptr, nullptr);
  // g_list_free frees only the list nodes; the GFile is unreferenced separately.
  g_list_free(files);
  g_object_unref(folder);
  g_object_unref(handler);
  return started != FALSE;
}

}  // namespace kqvx::window
