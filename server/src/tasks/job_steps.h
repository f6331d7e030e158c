#pragma once

#include <boost/json.hpp>
#include <chrono>
#include <exception>
#include <string>

#include "ai/provider_access.h"
#include "app/context.h"
#include "storage/task_store.h"

namespace tovani {

// What the image and video jobs share: the task being worked, its options,
// and the user's provider.
struct JobState {
  AppContext& context;
  GenerationTask task;
  boost::json::object options;
  ProviderAccess access;

  // Saves the task's state; false when it was ended meanwhile (cancelled).
  // Throws TaskTakenOver when this instance lost its claim on the task.
  bool save();
};

// Another instance works the task now (this one's lease lapsed): this one
// stops without touching the task or its provider job.
struct TaskTakenOver : std::exception {
  const char* what() const noexcept override { return "generation task taken over by another instance"; }
};

// Media take their time: nobody sits and waits for a task.
inline constexpr std::chrono::minutes kMediaWait{10};

void runImageJob(JobState& job);
void runVideoJob(JobState& job);

// Reading the stored options.
std::string optionText(const boost::json::object& options, std::string_view key);
std::int64_t optionInteger(const boost::json::object& options, std::string_view key, std::int64_t fallback);

}  // namespace tovani
