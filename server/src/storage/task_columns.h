#pragma once

namespace tovani::task_columns {

// The columns of generation_tasks as both databases name them, in the order
// GenerationTask lists its fields.
constexpr const char* kStored =
    "id, owner_id, project_id, kind, model, prompt, request, status, progress, result, error, provider_task_id, "
    "created_at, updated_at";
// What the reads return: the stored columns and the holder.
constexpr const char* kRead =
    "id, owner_id, project_id, kind, model, prompt, request, status, progress, result, error, provider_task_id, "
    "created_at, updated_at, COALESCE(claimed_by, '')";
constexpr const char* kUnfinished = "status IN ('queued', 'running')";

}  // namespace tovani::task_columns
