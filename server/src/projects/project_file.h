#pragma once

#include <boost/json.hpp>
#include <string>
#include <string_view>

#include "assets/media_folder.h"
#include "projects/project_file_parser.h"
#include "storage/archive_store.h"
#include "storage/records.h"

namespace tovani {

// The export document: versioned JSON holding everything kept for a project
// (chapters, creative state, writing structure, canvas document, versions and
// every asset with its media bytes in base64). Written straight into one text
// with stored JSON copied in as it is and media read from disk in pieces, so
// the text is the only large copy.
std::string writeExportDocument(const Project& project, const ProjectArchive& archive, const MediaFolder& media);

// A project file read back for import: every record with a new id and the new
// project's id, chapter links and media URLs pointing at the new records, and
// the media files already written (kept only once the caller calls keep()).
struct ImportedProject {
  std::string projectId;
  ProjectArchive archive;
  std::map<std::string, std::unique_ptr<MediaFileWriter>> mediaFiles;
  void keep();
};

// Throws ApiError 400 when the text is not a project file this service can read.
ImportedProject readExportDocument(std::string_view text, const MediaFolder& media);

}  // namespace tovani
