#pragma once
// The kavri runner's command line, read strictly: a value is taken only when the whole text is one the
// option accepts, so a typo never runs the game with a silently different setting.
#include <cstdint>
#include <string>
#include <vector>

struct RunnerOptions {
    std::string data = "./kavri-data";
    std::string content;   // the caller sets the shipped folder before parsing
    double seconds = 10;
    uint32_t seed = 0;
    int scene = -1;        // -1: the scene the start-up chooses
    std::string input;
    std::string services;
    std::string dump;      // empty: no dump
    double dumpEvery = 0;  // 0: one document at the end only
    bool help = false;
};

// The usage text, one option a line.
std::string RunnerUsage();

// Reads the arguments after the program name into out (which holds the defaults). False on a bad option,
// with one line in error naming the option and what it takes.
bool ParseRunnerOptions(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
