// The genome commands' own texts, kept in one place: the forms show them in
// the error window and the batch commands print the same text on stderr.
#pragma once

namespace genome::msg {

// A genebank file or an opcode map that vanished after the form's check
// ends the program with these (genebank.cpp); the map's exit status.
inline constexpr const char* kReadHead = "read_head file access failed";
inline constexpr const char* kReadIndex = "read_index file access failed";
inline constexpr const char* kOpenMap = "unable to open IMapFile  - %s";
inline constexpr int kOpenMapStatus = -666;

// Probe's fatal failure.
inline constexpr const char* kProbeLarger = "probefit error: probe larger than genome\n";

// Template form.
inline constexpr const char* kDirectoryNotFound = "directory not found";
inline constexpr const char* kMapNotFound = "opcode.map not found";
inline constexpr const char* kFileNotFound = "file not found";
inline constexpr const char* kGenotypeNotInFile = "genotype not contained in file";
// Template and Probe: the genebank file ends inside the genotype's genome.
inline constexpr const char* kGenomeCutShort = "genome cut short in file";

// Probe form and run.
inline constexpr const char* kGenomepathNotFound = "genomepath not found";
inline constexpr const char* kGenomefileNotFound = "genomefile not found";
inline constexpr const char* kGenotypeNotInGenomefile = "genotype not contained in genomefile";
inline constexpr const char* kProbepathNotFound = "probepath not found";
inline constexpr const char* kProbefileNotFound = "probefile not found";
inline constexpr const char* kGenotypeNotInProbefile = "genotype not contained in probefile";
inline constexpr const char* kIncompatibleMaps = "incompatible opcode.maps";
inline constexpr const char* kGenomeNotLoaded = "genome file not found";
inline constexpr const char* kProbeNotLoaded = "probe file not found";

}  // namespace genome::msg
