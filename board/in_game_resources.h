#pragma once
// Loading a resource group during the battle (a tower built for the first time). The
// loading scene lives above the board, so the application installs the loader at launch;
// with none installed the request does nothing.
#include <functional>
#include <string>

using InGameResourceLoader = std::function<void(const std::string& group)>;

void setInGameResourceLoader(InGameResourceLoader loader);
void loadInGameResources(const std::string& group);
