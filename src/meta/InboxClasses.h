#pragma once
// Registers the inbox's classes and scenario commands.

void RegisterInboxClasses();
