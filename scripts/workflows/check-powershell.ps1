# Parses the workflows' PowerShell scripts, as `scripts/lint-workflows --powershell INDEX` lists
# them, with the parser of the PowerShell that runs this (pwsh for `shell: pwsh` steps, Windows
# PowerShell for `shell: powershell` ones), and fails naming each step and line it rejects. Run by
# the workflow's first job; PowerShell cannot run where scripts/lint-workflows runs otherwise.
#
#   pwsh -File check-powershell.ps1 -Index INDEX -Shell pwsh
#   powershell -File check-powershell.ps1 -Index INDEX -Shell powershell
using namespace System.Management.Automation.Language
param(
  [Parameter(Mandatory = $true)] [string] $Index,
  [Parameter(Mandatory = $true)] [ValidateSet('pwsh', 'powershell')] [string] $Shell
)
$ErrorActionPreference = 'Stop'

# A workflow command's message keeps its line ends and percent signs only escaped.
function Format-Message([string] $text) {
  $text.Replace('%', '%25').Replace("`r", '%0D').Replace("`n", '%0A')
}

$version = $PSVersionTable.PSVersion
$errorCount = 0
$scriptCount = 0
# The MSVC and MinGW jobs' pwsh steps stop at a native command's failure through this
# preference, which pwsh honours from 7.4 on (7.3 ignores it unless its experiment is enabled).
$old = $version.Major -lt 7 -or ($version.Major -eq 7 -and $version.Minor -lt 4)
if ($Shell -eq 'pwsh' -and $old) {
  Write-Output ("::error::pwsh $version is older than 7.4: " +
    '$PSNativeCommandUseErrorActionPreference would be ignored')
  $errorCount++
}

# Windows PowerShell would read the index in the ANSI code page without -Encoding.
$listing = Get-Content -Raw -Encoding UTF8 -LiteralPath $Index | ConvertFrom-Json
foreach ($entry in $listing.scripts) {
  if ($entry.shell -ne $Shell) { continue }
  $scriptCount++
  $tokens = $null
  $errors = $null
  [Parser]::ParseInput($entry.script, [ref] $tokens, [ref] $errors) | Out-Null
  foreach ($e in $errors) {
    $line = $e.Extent.StartLineNumber
    # Where the script's lines are the workflow's (scripts/workflows/lint.js says), and where
    # only the step's line is known.
    if ($entry.exact) {
      $at = $entry.line + $line - 1
      $where = ''
    } else {
      $at = $entry.line
      $where = " (script line $line)"
    }
    $message = "$($entry.job), step $($entry.step)$($where): $($e.Message)"
    Write-Output "$($entry.file):$($at): $message"
    Write-Output "::error file=$($entry.file),line=$($at)::$(Format-Message $message)"
    $errorCount++
  }
}

Write-Output "$Shell $($version): $scriptCount script(s) parsed, $errorCount error(s)"
if ($errorCount) { exit 1 }
