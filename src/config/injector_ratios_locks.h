#pragma once
// The injector page's cylinder ratios and gas locks: cylinder n's half of Inject_Ratio_12/34/56/78
// and bit n - 1 of Gas_Injectors_Lock, from and into the page's boxes (n 1..8).

void GI_Ratio_Store(int n);
void GI_Ratio_Show(int n);
void GI_Ratios_Show();
// A ratio box is offered (enabled) from level 72 where a parameter of the level carries its ratio;
// elsewhere it is greyed and shows what is held.
void GI_Ratios_Enable();
void GI_Lock_Store(int n);
void GI_Lock_Show();
