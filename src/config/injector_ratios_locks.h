#pragma once
// The injector page's cylinder ratios and gas locks: cylinder n's half of Inject_Ratio_12/34/56/78
// and bit n - 1 of Gas_Injectors_Lock, from and into the page's boxes (n 1..8).

void GI_Ratio_Store(int n);
void GI_Ratio_Show(int n);
void GI_Ratios_Show();
void GI_Lock_Store(int n);
void GI_Lock_Show();
