# Bash completion for zambro: its options, the values of --screen, and file names for the three
# paths and for --report. Installed as share/bash-completion/completions/zambro, where
# bash-completion finds it by the command's name; it needs nothing of bash-completion itself.

_zambro() {
  local cur=${COMP_WORDS[COMP_CWORD]} option=
  if [[ $cur == = ]]; then
    # "--screen=" with the cursor after the "=", which bash makes a word of its own.
    option=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --screen=* || $cur == --report=* ]]; then
    # A COMP_WORDBREAKS without "=" leaves the option and its value one word.
    option=${cur%%=*}
    cur=${cur#*=}
    if [[ $option == --screen ]]; then
      COMPREPLY=($(compgen -P --screen= -W 'text ansi none' -- "$cur"))
    else
      COMPREPLY=()
    fi
    return
  elif ((COMP_CWORD >= 1)); then
    option=${COMP_WORDS[COMP_CWORD - 1]}
  fi

  case $option in
    --screen)
      COMPREPLY=($(compgen -W 'text ansi none' -- "$cur"))
      return
      ;;
    --report)
      COMPREPLY=() # a file name, by readline's own completion
      return
      ;;
  esac

  local i
  for ((i = 1; i < COMP_CWORD; i++)); do
    if [[ ${COMP_WORDS[i]} == -- ]]; then
      COMPREPLY=() # after "--" every word is a path
      return
    fi
  done
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W '--check --json --diff --report= --screen= --help --version -h -V --' -- "$cur"))
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace 2>/dev/null
    return
  fi
  COMPREPLY=() # a path: file names
}

complete -F _zambro -o default zambro
