#pragma once

#include "variant_record.h"

// The record of each family, one file each.
namespace zerandi::variants {

FamilyRecord ReferenceCircuits();
FamilyRecord OutputOverVoltage();
FamilyRecord OutputUnderVoltage();
FamilyRecord InputOverVoltage();
FamilyRecord InputUnderVoltage();
FamilyRecord PfcOverVoltage();
FamilyRecord PfcUnderVoltage();
FamilyRecord OverTemperature();
FamilyRecord FanControl();
FamilyRecord AuxiliarySupply();

}  // namespace zerandi::variants
