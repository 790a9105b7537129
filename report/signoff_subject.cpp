/*
 * Runs the analysis for each sign-off subject, keeping the subjects' order, and names a subject in
 * the report by the schematic heading of its family and variant.
 */
#include "signoff_subject.h"

#include "engine/catalogue.h"

namespace zerandi::report {

std::vector<SignoffDesign> AnalyseSubjects(const std::vector<SignoffSubject>& subjects) {
    std::vector<SignoffDesign> designs;
    designs.reserve(subjects.size());
    for (const SignoffSubject& s : subjects)
        designs.push_back({s, analysis::AnalyseDesign(s.family, s.variant, s.inputs, s.options)});
    return designs;
}

std::string CircuitName(const SignoffSubject& subject) { return SchematicHeading(subject.family, subject.variant); }

}  // namespace zerandi::report
